// Picture input of the main window: picture or project, loading, the open dialog, the clipboard.
#include "app/form1.h"

#include "app/loupe_link.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "common/file_helpers.h"
#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "common/ui/twips.h"
#include "lang/language_lookup.h"
#include "lang/message_texts.h"
#include "picture/picture_loader.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <algorithm>

namespace tw = qm::twips;

namespace {

QString pictureTooLargeText(const QString &name, QSize size) {
    return qm::lang::MeldungLaden(QLatin1String(qm::lang::kPictureTooLargeKey),
                                  static_cast<qint16>(Module1::gSprachIndex))
        .arg(name, QString::number(size.width()), QString::number(size.height()),
             QString::number(qm::kMaxMegapixels), QString::number(qm::kAllocationLimitMiB));
}

} // namespace

void Form1::BildOderQLMLaden(const QString &Datei) {
    // A PDF still on its way is overtaken by what the user opens now.
    ++m_pdfRequest;
    const Module1::PathParts teile = Module1::PfadZerlegen(Datei);
    if (teile.endung.toUpper() == QLatin1String(".QLM")) {
        ProjektLaden(Datei);
        return;
    }
    if (openPdf(Datei))
        return;
    if (!Datei.isEmpty()) {
        const QString companion = teile.ordner + teile.name + QStringLiteral(".qlm");
        // An empty or unreadable companion does not stand in the way of its picture.
        if (Module1::DateiExistiert(companion) && ProjektLaden(companion, Datei))
            return;
    }
    // A picture that cannot be read changes nothing, so the work is not filed under its name.
    if (BildInImgBildEinfügen(Datei))
        lblpfad->setText(Datei);
}

QSize Form1::screenPixels() const {
    const QScreen *scr = screen();
    return scr ? scr->availableSize() * scr->devicePixelRatio() : QSize(1920, 1080);
}

bool Form1::BildInImgBildEinfügen(const QString &path) {
    QCoreApplication::processEvents();

    // One decode serves the shown picture and its pixel size.
    const QSize area = screenPixels();
    std::optional<qm::LoadedPicture> loaded;
    qm::PictureRefusal refusal;
    if (path.isEmpty()) {
        m_picture = qm::PictureDocument();
    } else if ((loaded = qm::loadPictureFile(path, area, &refusal))) {
        m_picture = qm::PictureDocument(*loaded);
    } else {
        const QString name = QDir::toNativeSeparators(path);
        const auto language = static_cast<qint16>(Module1::gSprachIndex);
        qm::showMessage(
            this,
            refusal.tooLarge
                ? pictureTooLargeText(name, refusal.size)
                : qm::lang::messageText(qm::lang::kPictureNotReadable, language).arg(name),
            QLatin1String(qm::kTitle), QMessageBox::Warning);
        return false;
    }
    m_pdfPage.reset();
    showPicture();
    return true;
}

void Form1::showPicture() {
    imgBild->setPicture(m_picture.shown(), m_picture.pixelSize());
    m_loupe->setPicture(m_picture);
    pictureReplaced();

    const QSize shown = imgBild->pixelSize();
    if (imgBild->hasPicture() && shown.width() > 0) {
        const double ratio = double(shown.height()) / shown.width();
        tw::setHeight(imgBild, static_cast<float>(tw::width(imgBild) * ratio));
    }
    // The window fits the picture, but not so short that a marker (they keep their places) would
    // lie out of sight and out of reach.
    setFormHeight(std::max(static_cast<float>(double(tw::top(imgBild)) + tw::height(imgBild) + 500),
                           heightShowingMarkers()));
    if (!m_picture.isNull()) {
        BildPixelBreite = m_picture.pixelSize().width();
        BildPixelHoehe = m_picture.pixelSize().height();
    }
    Form_Resize();
}

float Form1::heightShowingMarkers() const {
    float lowest = 0;
    for (const MarkerLabel *m : {lblXAchse, lblXTick, lblYAchse, lblYTick})
        lowest = std::max(lowest, tw::top(m) + tw::height(m));
    // Below the markers the layout leaves the frame 700 twips short of the window, and the
    // title bar, menu bar and borders take theirs: whichever is more, and a few pixels of room.
    const double pp = tw::perPixel(this);
    const double decoration = (frameGeometry().height() - client->height()) * pp;
    constexpr double room = 120;
    return static_cast<float>(lowest + room + std::max(700.0, decoration));
}

void Form1::openPictureDialog() {
    const QString pictures = qm::pictureFilePatterns().join(QLatin1Char(' '));
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({QStringLiteral("Pictures (%1 *.pdf *.qlm)").arg(pictures),
                           QStringLiteral("all Files (*)")});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return;
    BildOderQLMLaden(path);
}

void Form1::BildAusClipboardEinfügen() {
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return;
    // A pasted bitmap is held whole: its own pixels serve the loupe and snapping.
    m_picture = qm::PictureDocument(image);
    imgBild->setPicture(m_picture.shown(), m_picture.pixelSize());
    m_loupe->setPicture(m_picture);
    pictureReplaced();
}

// The project file of the main window: gathering the state and applying a read project.
#include "app/form1.h"
#include "common/ui/box_text.h"

#include "app/marker_label.h"
#include "app/picture_view.h"
#include "app/select_all_edit.h"
#include "common/file_helpers.h"
#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "common/ui/twips.h"
#include "lang/language_lookup.h"
#include "lang/message_texts.h"
#include "settings/frm_settings.h"
#include "storage/project_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tw = qm::twips;

namespace {

QString languageText(const char *key) {
    return qm::lang::MeldungLaden(QLatin1String(key), static_cast<qint16>(Module1::gSprachIndex));
}

qm::ProjectMarker markerState(const QWidget *m) {
    const qm::TwipsRect r = tw::rect(m);
    return {r.left, r.width, r.height, r.top};
}

// Each value on its own, in the file's order: a missing one keeps the marker's value.
void applyMarker(QWidget *m, const qm::ProjectMarkerRead &r) {
    if (r.left)
        tw::setLeft(m, *r.left);
    if (r.width)
        tw::setWidth(m, *r.width);
    if (r.height)
        tw::setHeight(m, *r.height);
    if (r.top)
        tw::setTop(m, *r.top);
}

void applyText(QLineEdit *box, const std::optional<QString> &text) {
    if (text)
        box->setText(*text);
}

// A check box takes 0 or 1; any other number is refused and the box keeps its value.
void applyCheck(QCheckBox *box, const std::optional<int> &value) {
    if (value && (*value == 0 || *value == 1))
        box->setChecked(*value == 1);
}

// A stored size and position are checked together: a window that does not lie wholly on one
// screen (a size that fits, placed too low; a place on a screen that is gone) moves onto the
// screen that shows most of it, or the primary one, keeping its size where that fits.
void placeOnScreen(Form1 *w) {
    if (w->windowStateValue() != 0)
        return;
    const QRect frame = w->frameGeometry();
    const QScreen *target = QGuiApplication::primaryScreen();
    qint64 shownMost = 0;
    for (const QScreen *s : QGuiApplication::screens()) {
        if (s->availableGeometry().contains(frame))
            return;
        const QRect shown = s->availableGeometry().intersected(frame);
        const qint64 pixels = qint64(shown.width()) * shown.height();
        if (pixels > shownMost) {
            shownMost = pixels;
            target = s;
        }
    }
    if (!target)
        return;

    const QRect area = target->availableGeometry();
    const double pp = tw::perPixel(w);
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    if (width != frame.width())
        w->setFormWidth(static_cast<float>(width * pp));
    if (height != frame.height())
        w->setFormHeight(static_cast<float>(height * pp));
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
    w->setFormLeft(static_cast<float>(left * pp));
    w->setFormTop(static_cast<float>(top * pp));
}

} // namespace

void Form1::connectProject() {
    connect(mnuSaveSettings, &QAction::triggered, this, &Form1::ProjektSpeichern);
}

void Form1::ProjektSpeichern() {
    const QString picture = lblpfad->text();
    const Module1::PathParts pictureParts = Module1::PfadZerlegen(picture);
    // Without a picture file the work would be filed as a hidden ".qlm" where nobody finds it.
    if (!imgBild->hasPicture() || (pictureParts.name + pictureParts.endung).isEmpty()) {
        qm::showMessage(this, languageText(qm::lang::kNothingToSaveKey), QLatin1String(qm::kTitle),
                        QMessageBox::Information);
        return;
    }
    if (!qm::pictureNameSavable(picture) || picture.contains(QChar(0))) {
        qm::showMessage(this, languageText(qm::lang::kControlCharacterKey),
                        QLatin1String(qm::kTitle), QMessageBox::Warning);
        return;
    }
    const QString project = qm::projectPathFor(picture, m_pdfPage);
    const QString shownProject =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(project));
    Module1::NonRegular replace = Module1::NonRegular::LeaveAlone;
    const qm::ProjectSaveTarget target = qm::projectSaveTarget(project);
    if (target != qm::ProjectSaveTarget::Ours) {
        // Asked at every save: the file may be someone else's work.
        const char *question = target == qm::ProjectSaveTarget::Link ? qm::lang::kReplaceLinkKey
                                                                     : qm::lang::kReplaceForeignKey;
        if (!qm::askQuestion(this, languageText(question).arg(shownProject),
                             QLatin1String(qm::kTitle), languageText(qm::lang::kReplaceKey),
                             languageText(qm::lang::kKeepKey)))
            return;
        replace = Module1::NonRegular::Replace;
    }

    qm::ProjectState s;
    s.picturePath = picture;
    s.windowState = windowStateValue();
    s.formWidth = formWidth();
    s.formHeight = formHeight();
    s.formLeft = formLeft();
    s.formTop = formTop();
    s.xAchse = markerState(lblXAchse);
    s.xTick = markerState(lblXTick);
    s.yAchse = markerState(lblYAchse);
    s.yTick = markerState(lblYTick);
    s.txtStartX = txtStartX->text();
    s.txtStartY = txtStartY->text();
    s.txtEndeX = txtEndeX->text();
    s.txtEndeY = txtEndeY->text();
    s.chkLogX = chkLogX->isChecked() ? 1 : 0;
    s.chkLogY = chkLogY->isChecked() ? 1 : 0;
    s.txtFormatX = txtFormatX->text();
    s.txtFormatY = txtFormatY->text();
    frmSettings *store = settingsStore();
    s.txtAchsendicke = store->txtAchsendicke->text();
    s.txtAchsenfarbe = store->txtAchsenfarbe->text();
    s.txtMausCursorBild = store->txtMausCursorBild->text();
    s.txtMausCursorAchsen = store->txtMausCursorAchsen->text();
    s.chkBildStretch = store->chkBildStretch->isChecked() ? 1 : 0;
    s.txtErg = qm::boxText(txtErg);
    s.txtAvg = qm::boxText(txtAvg);
    s.levelAngle = m_levelAngle;
    s.pdfPage = m_pdfPage;
    if (m_pdfPage)
        s.pdfDpi = m_pdfDpi;

    const Module1::WriteResult written = qm::ProjektSpeichern(s, replace);
    if (written)
        return;
    // The old project stays as it was; the work in the window goes on.
    const auto language = static_cast<qint16>(Module1::gSprachIndex);
    const QString reason = written.failure == Module1::WriteFailure::TooLarge
                               ? languageText(qm::lang::kFileTooLargeKey)
                               : qm::lang::reasonText(written.reason, language);
    qm::showMessage(
        this, qm::lang::messageText(qm::lang::kProjectNotSaved, language).arg(shownProject, reason),
        QLatin1String(qm::kTitle), QMessageBox::Warning);
}

bool Form1::ProjektLaden(const QString &path, const QString &openedPicture) {
    const qm::ProjectFileRead file = qm::readProjectFile(path);
    if (!file.project) {
        // An empty companion holds no work: its picture opens without a word.
        if (!openedPicture.isEmpty() && file.status == qm::ProjectFileStatus::Empty)
            return false;
        const auto language = static_cast<qint16>(Module1::gSprachIndex);
        QString text = qm::lang::messageText(file.status == qm::ProjectFileStatus::NotAProject
                                                 ? qm::lang::kNotAProject
                                                 : qm::lang::kProjectNotReadable,
                                             language)
                           .arg(QDir::toNativeSeparators(path));
        if (!openedPicture.isEmpty())
            text += QLatin1Char(' ') +
                    qm::lang::messageText(qm::lang::kPictureWithoutProject, language);
        qm::showMessage(this, text, QLatin1String(qm::kTitle), QMessageBox::Warning);
        return false;
    }
    const qm::ProjectRead &r = *file.project;
    if (r.pdfPage && r.picturePath) {
        QString pdf = *r.picturePath;
        if (!openedPicture.isEmpty() && (pdf.isEmpty() || !QFileInfo(pdf).isFile()))
            pdf = openedPicture;
        // The page is rendered in the background; the rest of the project follows it, or on a
        // failure nothing changes.
        auto rest = std::make_shared<qm::ProjectRead>(r);
        rest->picturePath.reset();
        startPdfPage({}, pdf, *r.pdfPage, r.pdfDpi.value_or(qm::kDefaultPdfDpi), std::move(rest),
                     path);
        return true;
    }
    applyProject(r, path, openedPicture);
    return true;
}

void Form1::applyProject(const qm::ProjectRead &r, const QString &path,
                         const QString &openedPicture) {
    if (r.picturePath) {
        QString picture = *r.picturePath;
        // The picture the user opened stands in for one the project does not name or find.
        if (!openedPicture.isEmpty() && (picture.isEmpty() || !QFileInfo(picture).isFile()))
            picture = openedPicture;
        // A project without a picture name keeps its folder as the path, so the next save
        // writes the same file again; the picture is cleared.
        lblpfad->setText(picture.isEmpty() ? Module1::PfadZerlegen(path).ordner : picture);
        // A new picture comes as loaded; the project's angle turns it.
        if (BildInImgBildEinfügen(picture) && r.levelAngle)
            setLevelAngle(*r.levelAngle);
    } else if (r.pdfPage && r.levelAngle) {
        // A PDF page's project follows its page, which has just been rendered as loaded.
        setLevelAngle(*r.levelAngle);
    }

    if (r.windowState && *r.windowState >= 0 && *r.windowState <= 2)
        setWindowStateValue(*r.windowState);
    QCoreApplication::processEvents();

    // Each change of size lays the window out; a maximised or minimised window ignores them. A
    // damaged size would leave a window too small to use or beyond every screen: it keeps the
    // current size instead.
    const QSizeF smallest = smallestUsableSize();
    const QSizeF largest = largestUsableSize();
    const auto usable = [](const std::optional<float> &v, double low, double high) {
        return v && std::isfinite(*v) && *v >= low && *v <= high;
    };
    if (usable(r.formWidth, smallest.width(), largest.width()))
        setFormWidth(*r.formWidth);
    if (usable(r.formHeight, smallest.height(), largest.height()))
        setFormHeight(*r.formHeight);
    if (r.formLeft)
        setFormLeft(*r.formLeft);
    if (r.formTop)
        setFormTop(*r.formTop);
    placeOnScreen(this);

    applyMarker(lblXAchse, r.xAchse);
    applyMarker(lblXTick, r.xTick);
    applyMarker(lblYAchse, r.yAchse);
    applyMarker(lblYTick, r.yTick);

    applyText(txtStartX, r.txtStartX);
    applyText(txtStartY, r.txtStartY);
    applyText(txtEndeX, r.txtEndeX);
    applyText(txtEndeY, r.txtEndeY);
    // A flag's change sets its axis' format; the stored formats come after and win.
    applyCheck(chkLogX, r.chkLogX);
    applyCheck(chkLogY, r.chkLogY);
    applyText(txtFormatX, r.txtFormatX);
    applyText(txtFormatY, r.txtFormatY);

    frmSettings *store = settingsStore();
    applyText(store->txtAchsendicke, r.txtAchsendicke);
    applyText(store->txtAchsenfarbe, r.txtAchsenfarbe);
    applyText(store->txtMausCursorBild, r.txtMausCursorBild);
    applyText(store->txtMausCursorAchsen, r.txtMausCursorAchsen);
    // Its toggle handler lays the window out again.
    applyCheck(store->chkBildStretch, r.chkBildStretch);

    // The list first: should its change recompute the statistics, the stored ones still win.
    if (r.txtErg)
        qm::setBoxText(txtErg, *r.txtErg);
    if (r.txtAvg)
        qm::setBoxText(txtAvg, *r.txtAvg);
}

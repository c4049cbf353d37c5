// Levelling a tilted picture: by two clicks on a line that should be horizontal, automatically
// from the chart's long straight lines, and back to the picture as loaded.
#include "app/form1.h"

#include "app/key_sink_edit.h"
#include "app/loupe_link.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "common/ui/twips.h"
#include "lang/language_lookup.h"
#include "levelling/level_finder.h"
#include "levelling/level_turn.h"
#include "levelling/levelled_picture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cmath>

namespace tw = qm::twips;

namespace {

QString levellingText(const char *key) {
    return qm::lang::MeldungLaden(QLatin1String(key), static_cast<qint16>(Module1::gSprachIndex));
}

QString degreesText(double degrees) {
    return QString::number(degrees, 'f', 2);
}

// The centre of a marker in picture pixels, when it lies on the picture.
std::optional<QPointF> markerOnPicture(const PictureView *view, const MarkerLabel *marker) {
    const QPointF twips(double(tw::left(marker)) + tw::width(marker) / 2 - tw::left(view),
                        double(tw::top(marker)) + tw::height(marker) / 2 - tw::top(view));
    const QPointF p = view->placement().picturePosition(twips);
    const QSize size = view->pixelSize();
    if (p.x() < 0 || p.y() < 0 || p.x() >= size.width() || p.y() >= size.height())
        return std::nullopt;
    return p;
}

} // namespace

void Form1::createLevelling() {
    // The design's texts, until the language file gives its own.
    auto entry = [this](const char *name, const QString &text) {
        QAction *a = mnuAction->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuLevel = entry("mnuLevel", QStringLiteral("Bild aus&richten"));
    mnuLevelAuto = entry("mnuLevelAuto", QStringLiteral("Automatisch ausrich&ten"));
    mnuLevelUndo = entry("mnuLevelUndo", QStringLiteral("Ausrichten &zurücknehmen"));
    connect(mnuLevel, &QAction::triggered, this, &Form1::startLevelling);
    connect(mnuLevelAuto, &QAction::triggered, this, &Form1::levelAutomatically);
    connect(mnuLevelUndo, &QAction::triggered, this, [this] { setLevelAngle(0); });
    mnuLevelUndo->setEnabled(false);
}

void Form1::applyLevellingLanguage() {
    mnuLevel->setText(levellingText("[mnuLevel]"));
    mnuLevelAuto->setText(levellingText("[mnuLevelAuto]"));
    mnuLevelUndo->setText(levellingText("[mnuLevelUndo]"));
    showCaption();
}

void Form1::showCaption() {
    QString title = QStringLiteral("%1 %2").arg(QLatin1String(qm::kTitle), qm::versionText());
    // The prompt while clicks are awaited, else the angle while the picture is turned.
    const QString note = m_levelling ? levellingText("[Level: click two points]")
                         : m_levelAngle != 0
                             ? levellingText("[Level angle]").arg(degreesText(m_levelAngle))
                             : QString();
    if (!note.isEmpty())
        title += QStringLiteral(" - ") + note;
    setWindowTitle(title);
    mnuLevelUndo->setEnabled(m_levelAngle != 0);
}

void Form1::pictureReplaced() {
    m_unlevelled = m_picture;
    m_levelAngle = 0;
    m_levelling = false;
    m_levelFirst.reset();
    m_plotAreaBox.reset();
    clearExtraction();
    showCaption();
}

void Form1::startLevelling() {
    if (m_picture.isNull())
        return;
    m_levelling = true;
    m_levelFirst.reset();
    showCaption();
    txtCoords->setFocus();
}

void Form1::cancelLevelling() {
    if (!m_levelling)
        return;
    m_levelling = false;
    m_levelFirst.reset();
    showCaption();
}

void Form1::levelClick(const PicturePress &press) {
    if (m_picture.isNull())
        return;
    QPointF p = imgBild->placement().picturePosition(QPointF(press.X, press.Y));
    // On the middle of the line under the pointer, as far across its width as it is drawn.
    if (const std::optional<QPointF> centre = qm::snapToLine(*m_picture.source(), p)) {
        p = *centre;
        m_loupe->markSnapped(p);
    }
    if (!m_levelFirst) {
        m_levelFirst = p;
        return;
    }
    const std::optional<double> measured = qm::levelAngleOfLine(*m_levelFirst, p);
    // The same point twice says nothing about a line: the first one waits for another.
    if (!measured)
        return;
    m_levelling = false;
    m_levelFirst.reset();
    // Measured on the picture as shown, levelled already: the turns add up.
    setLevelAngle(m_levelAngle + *measured);
}

void Form1::levelAutomatically() {
    if (m_picture.isNull())
        return;
    cancelLevelling();
    qm::LevelHints hints;
    hints.xAxis = markerOnPicture(imgBild, lblXAchse);
    hints.yAxis = markerOnPicture(imgBild, lblYAchse);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<qm::LevelFinding> found = qm::findLevel(*m_picture.source(), hints);
    QApplication::restoreOverrideCursor();
    if (!found) {
        qm::showMessage(this, levellingText("[Level: no line]"), QLatin1String(qm::kTitle),
                        QMessageBox::Information);
        return;
    }
    const double total = m_levelAngle + found->degrees;
    if (setLevelAngle(total))
        qm::showMessage(this, levellingText("[Level: found]").arg(degreesText(total)),
                        QLatin1String(qm::kTitle), QMessageBox::Information);
}

bool Form1::setLevelAngle(double degrees) {
    if (m_unlevelled.isNull())
        return false;
    if (!(std::abs(degrees) <= qm::kMaxLevelDegrees)) {
        qm::showMessage(this,
                        levellingText("[Level: too far]")
                            .arg(degreesText(degrees), degreesText(qm::kMaxLevelDegrees)),
                        QLatin1String(qm::kTitle), QMessageBox::Warning);
        showCaption();
        return false;
    }
    if (degrees != m_levelAngle) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Always from the picture as loaded, so turns never pile up their resampling.
        const qm::LoadedPicture loaded{m_unlevelled.shown(), m_unlevelled.pixelSize(),
                                       m_unlevelled.source()};
        m_picture = degrees == 0
                        ? m_unlevelled
                        : qm::PictureDocument(qm::levelPicture(loaded, degrees, screenPixels()));
        m_levelAngle = degrees;
        // Same size: the picture keeps its place and the markers theirs.
        imgBild->setPicture(m_picture.shown(), m_picture.pixelSize());
        m_loupe->setPicture(m_picture);
        // Found points lie elsewhere on the turned picture.
        clearExtraction();
        QApplication::restoreOverrideCursor();
    }
    showCaption();
    return true;
}

double Form1::levelAngle() const {
    return m_levelAngle;
}

// The two-click axis mode, the help mode and the press on the picture.
#include "app/form1.h"

#include "app/frm_hilfe.h"
#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/loupe_link.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "calibration/marker_geometry.h"
#include "common/module1.h"
#include "common/numbers.h"
#include "common/ui/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace tw = qm::twips;

void Form1::connectModes() {
    connect(PicAchsen, &IconButton::clicked, this, [this] {
        AchsenDurchKlick = static_cast<qint16>(~AchsenDurchKlick);
        AchsenKlickAnschalten();
    });
    connect(cmdAchsenClose, &QPushButton::clicked, this, [this] {
        AchsenDurchKlick = 0;
        AchsenKlickAnschalten();
    });
    connect(picHelp, &IconButton::clicked, this, [this] {
        HelpModus = static_cast<qint16>(~HelpModus);
        HelpAnschalten();
    });
    connect(cmdHelpClose, &QPushButton::clicked, this, [this] {
        HelpModus = 0;
        HelpAnschalten();
    });
    connect(imgBild, &PictureView::mousePressed, this, &Form1::imgBild_MouseDown);
    connect(mnuHelp, &QAction::triggered, this, &Form1::mnuHelp_Click);
    // The menu entry stays hidden, and a hidden action's shortcut does not fire: F1 needs its own.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, this, &Form1::mnuHelp_Click,
                             Qt::WindowShortcut);
    f1->setObjectName(QStringLiteral("shortcutHelp"));
}

void Form1::AchsenKlickAnschalten() {
    // A panel hidden with the focus on its button would pass the focus on to a value box.
    txtCoords->setFocus();
    PicAchsen->setBorderStyle(AchsenDurchKlick != 0 ? 1 : 0);
    HelpModus = 0;
    // The layout shows or hides both panels; the help icon keeps its border.
    Form_Resize();
}

void Form1::HelpAnschalten() {
    txtCoords->setFocus();
    picHelp->setBorderStyle(HelpModus != 0 ? 1 : 0);
    AchsenDurchKlick = 0;
    Form_Resize();
}

void Form1::imgBild_MouseDown(Qt::MouseButton Button, float X, float Y) {
    pressOnPicture({Button, X, Y, false});
}

void Form1::pressOnPicture(PicturePress press) {
    // Each mode of the window says here what a press on the picture means; a new mode is one
    // more branch.
    if (m_levelling) {
        levelClick(press);
        return;
    }
    if (m_dragFor != PictureDrag::None) {
        // The start of a box dragged on the picture; the loupe has no drags.
        if (press.button == Qt::LeftButton && !press.fromLoupe)
            m_dragStart = imgBild->placement().picturePosition(QPointF(press.X, press.Y));
        return;
    }
    if (AchsenDurchKlick != 0) {
        // Two-click axes, with any button. A loupe click may snap to a dot that marks the axis
        // end; a press on the shown picture lays it where it was made.
        if (press.fromLoupe)
            snapPress(press);
        axisClick(press.X, press.Y);
        return;
    }
    if (extracting() && press.button == Qt::LeftButton) {
        extractAt(press);
        return;
    }
    // Otherwise, the help mode included (it only shows its panel): the picture becomes the
    // active object, and a left press appends the point under it.
    if (press.button == Qt::LeftButton)
        snapPress(press);
    VerschiebeObjekt = imgBild;
    if (press.button == Qt::LeftButton)
        cmdAdd_Click();
    txtCoords->setFocus();
}

void Form1::snapPress(PicturePress &press) {
    if (m_picture.isNull() || !m_loupe->snapEnabled())
        return;
    const qm::PicturePlacement placement = imgBild->placement();
    const std::optional<QPointF> centre =
        m_picture.markerCentre(placement.picturePosition(QPointF(press.X, press.Y)));
    if (!centre)
        return;
    const QPointF t = placement.twipsPosition(*centre);
    press.X = static_cast<float>(t.x());
    press.Y = static_cast<float>(t.y());
    m_loupe->markSnapped(*centre);
    // The readout follows the press there, so the point appended or laid is the snapped one.
    imgBild_MouseMove(press.X, press.Y);
}

void Form1::axisClick(float X, float Y) {
    const float px = tw::left(imgBild) + X;
    const float py = tw::top(imgBild) + Y;
    // Never reset when the mode is switched: an interrupted pair goes on where it stopped.
    AchsenKlick = static_cast<float>(qm::toWholeNumber(double(AchsenKlick) + 1).value_or(0) % 2);
    const int k = static_cast<int>(AchsenKlick);
    ImgKlick[0]->hide();
    ImgKlick[1]->hide();
    ImgKlick[k]->show();

    qm::Markers m = markers();
    if (AchsenKlick == 1) {
        // First click: the top end of the Y axis.
        qm::firstAxisClick(m, px, py);
        setMarkers(m);
        return;
    }
    // Second click: the right end of the X axis.
    qm::secondAxisClick(m, px, py);
    setMarkers(m);
    AchsenDurchKlick = static_cast<qint16>(~AchsenDurchKlick);
    AchsenKlickAnschalten();
}

void Form1::mnuHelp_Click() {
    // Created on first showing and only hidden afterwards; the main window stays enabled.
    if (!m_hilfe) {
        m_hilfe = new frmHilfe(this);
        m_hilfe->applyLanguage(static_cast<qint16>(Module1::gSprachIndex));
    }
    m_hilfe->show();
    m_hilfe->raise();
    m_hilfe->activateWindow();
}

frmHilfe *Form1::helpWindow() const {
    return m_hilfe;
}

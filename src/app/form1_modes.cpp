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
    if (AchsenDurchKlick == 0 && Button == Qt::LeftButton) {
        // Snapping moves the press to the marker's centre; the readout follows it there, so the
        // appended point is the snapped one.
        const QPointF snapped = m_loupe->snappedPress(X, Y);
        if (snapped != QPointF(X, Y)) {
            X = static_cast<float>(snapped.x());
            Y = static_cast<float>(snapped.y());
            imgBild_MouseMove(X, Y);
        }
    }
    const float px = tw::left(imgBild) + X;
    const float py = tw::top(imgBild) + Y;

    if (AchsenDurchKlick != 0) {
        // Never reset when the mode is switched: an interrupted pair goes on where it stopped.
        AchsenKlick =
            static_cast<float>(qm::toWholeNumber(double(AchsenKlick) + 1).value_or(0) % 2);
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
        return;
    }

    VerschiebeObjekt = imgBild;
    if (Button == Qt::LeftButton)
        cmdAdd_Click();
    txtCoords->setFocus();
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

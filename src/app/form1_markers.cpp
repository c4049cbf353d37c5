// The axis markers of the main window: dragging, the active object, the blink, hiding.
#include "app/form1.h"

#include "app/key_sink_edit.h"
#include "app/loupe_link.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "calibration/marker_geometry.h"
#include "common/numbers.h"
#include "common/ui/palette.h"
#include "common/ui/twips.h"
#include "settings/frm_settings.h"
#include "settings/pointer_shapes.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>

namespace tw = qm::twips;

namespace {

// Unchecked 0, checked 1, greyed 2, as the check box's value counts.
int checkBoxValue(const QCheckBox *box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// A press on a marker starts a drag; a tick makes its axis active, never itself.
void Form1::markerPressed(MarkerLabel *axis, float X, float Y) {
    ZiehModus = true;
    GreifX = X;
    if (const auto y = qm::toWholeNumber(Y))
        GreifY = *y;
    VerschiebeObjekt = axis;
    txtCoords->setFocus(Qt::MouseFocusReason);
}

// Every move over a marker sets its pointer, so a changed setting shows at once.
void Form1::markerMoved(MarkerLabel *marker, float X, float Y) {
    if (const auto cursor = qm::cursorForPointerNumber(axesPointer()))
        marker->setCursor(*cursor);
    // A marker lies over the picture: the loupe follows the pointer on it as on the picture.
    // X, Y count from where the marker stands on the screen, whole pixels.
    const double pp = tw::perPixel(this);
    const QPoint offset = marker->pos() - imgBild->pos();
    const auto px = static_cast<float>(offset.x() * pp + X);
    const auto py = static_cast<float>(offset.y() * pp + Y);
    if (px >= 0 && py >= 0 && px < imgBild->width() * pp && py < imgBild->height() * pp)
        m_loupe->follow(px, py);
    if (!ZiehModus)
        return;
    ObjektZiehen(marker, X, Y);
}

void Form1::connectMarkers() {
    for (MarkerLabel *m : {lblXAchse, lblXTick, lblYAchse, lblYTick}) {
        MarkerLabel *axis = (m == lblXAchse || m == lblXTick) ? lblXAchse : lblYAchse;
        connect(m, &MarkerLabel::pressed, this,
                [this, axis](float X, float Y) { markerPressed(axis, X, Y); });
        connect(m, &MarkerLabel::moved, this,
                [this, m](float X, float Y) { markerMoved(m, X, Y); });
    }
    // A released axis carries its tick along; a released tick only sets the axis lengths.
    connect(lblXAchse, &MarkerLabel::released, this, [this] {
        BewegeTick(QStringLiteral("x"));
        ZiehModus = false;
    });
    connect(lblYAchse, &MarkerLabel::released, this, [this] {
        BewegeTick(QStringLiteral("y"));
        ZiehModus = false;
    });
    for (MarkerLabel *tick : {lblXTick, lblYTick}) {
        connect(tick, &MarkerLabel::released, this, [this] {
            ZiehModus = false;
            AchsenLängenAnpassen();
        });
    }
    connect(mnuSwapAchse, &QAction::triggered, this, &Form1::mnuSwapAchse_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(chkAchsenVerstecken, &QCheckBox::stateChanged, this,
            [this] { AchsenVerstecken(checkBoxValue(chkAchsenVerstecken)); });
}

void Form1::ObjektZiehen(MarkerLabel *marker, float X, float Y) {
    // Repaints and queued moves run before this step, so the drag keeps up with the pointer.
    QCoreApplication::processEvents();
    tw::setTop(marker, static_cast<float>(double(tw::top(marker)) - GreifY + Y));
    tw::setLeft(marker, static_cast<float>(double(tw::left(marker)) - GreifX + X));
}

void Form1::BewegeTick(const QString &tick) {
    qm::Markers m = markers();
    qm::BewegeTick(m, tick == QLatin1String("x") ? qm::Axis::X : qm::Axis::Y);
    setMarkers(m);
}

QString Form1::activeObjectName() const {
    return VerschiebeObjekt ? VerschiebeObjekt->objectName() : QString();
}

void Form1::setMarkerColour(const QColor &colour) {
    for (MarkerLabel *m : {lblXAchse, lblYAchse, lblXTick, lblYTick})
        m->setBackColour(colour);
}

void Form1::SwitchVerschiebeObjekte() {
    if (VerschiebeObjekt == lblXAchse)
        VerschiebeObjekt = lblYAchse;
    else if (VerschiebeObjekt == lblYAchse)
        VerschiebeObjekt = lblXAchse;
}

void Form1::mnuSwapAchse_Click() {
    VerschiebeObjekt = VerschiebeObjekt == lblXAchse ? static_cast<QWidget *>(lblYAchse)
                                                     : static_cast<QWidget *>(lblXAchse);
}

void Form1::Timer1_Timer() {
    BlinkZaehler = BlinkZaehler + 1;
    if (BlinkZaehler == 1000)
        BlinkZaehler = 0;
    const int c = axisColour();
    const QColor colour = qm::paletteColour(c);
    const QColor blink = qm::paletteColour(qm::blinkColour(c));
    for (MarkerLabel *m : {lblXAchse, lblXTick, lblYAchse, lblYTick})
        m->setBackColour(colour);

    const bool odd = qm::toWholeNumber(BlinkZaehler).value_or(0) % 2 != 0;
    const QColor active = odd ? colour : blink;
    if (VerschiebeObjekt == lblXAchse) {
        lblXAchse->setBackColour(active);
        lblXTick->setBackColour(active);
    } else if (VerschiebeObjekt == lblYAchse) {
        lblYAchse->setBackColour(active);
        lblYTick->setBackColour(active);
    }
    QCoreApplication::processEvents();
}

void Form1::AchsenVerstecken(int v) {
    for (MarkerLabel *m : {lblYAchse, lblXAchse, lblXTick, lblYTick})
        m->setVisible(v != 1);
}

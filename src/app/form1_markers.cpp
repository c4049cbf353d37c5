// The axis markers of the main window: dragging, the active object, the blink, hiding.
#include "app/form1.h"

#include "app/key_sink_edit.h"
#include "app/marker_label.h"
#include "app/palette.h"
#include "app/twips.h"
#include "common/numbers.h"
#include "settings/frm_settings.h"
#include "settings/pointer_shapes.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>

namespace tw = qm::twips;

namespace {

// A press on a marker starts a drag; a tick makes its axis active, never itself.
void markerPressed(Form1 &f, MarkerLabel *axis, float X, float Y) {
    f.ZiehModus = true;
    f.GreifX = X;
    if (const auto y = qm::toWholeNumber(Y))
        f.GreifY = *y;
    f.VerschiebeObjekt = axis;
    f.txtCoords->setFocus(Qt::MouseFocusReason);
}

// Every move over a marker sets its pointer, so a changed setting shows at once.
void markerMoved(Form1 &f, MarkerLabel *marker, float X, float Y) {
    if (const auto cursor = qm::cursorForPointerNumber(f.settingsStore()->axesPointer()))
        marker->setCursor(*cursor);
    if (!f.ZiehModus)
        return;
    f.ObjektZiehen(marker, X, Y);
}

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

void Form1::connectMarkers() {
    for (MarkerLabel *m : {lblXAchse, lblXTick, lblYAchse, lblYTick}) {
        MarkerLabel *axis = (m == lblXAchse || m == lblXTick) ? lblXAchse : lblYAchse;
        connect(m, &MarkerLabel::pressed, this,
                [this, axis](float X, float Y) { markerPressed(*this, axis, X, Y); });
        connect(m, &MarkerLabel::moved, this,
                [this, m](float X, float Y) { markerMoved(*this, m, X, Y); });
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
    if (tick == QLatin1String("x")) {
        const qm::TwipsRect axis = tw::rect(lblXAchse);
        const double tickWidth = tw::width(lblXTick);
        const double tickHeight = tw::height(lblXTick);
        tw::setLeft(lblXTick,
                    static_cast<float>(double(axis.left) + axis.width - 0.5 * tickWidth));
        tw::setTop(lblXTick, static_cast<float>(double(axis.top) + 0.5 * axis.height -
                                                0.5 * tickHeight));
    } else {
        const qm::TwipsRect axis = tw::rect(lblYAchse);
        const double tickWidth = tw::width(lblYTick);
        const double tickHeight = tw::height(lblYTick);
        tw::setLeft(lblYTick, static_cast<float>(double(axis.left) + 0.5 * axis.width -
                                                 0.5 * tickWidth));
        tw::setTop(lblYTick, static_cast<float>(double(axis.top) - 0.5 * tickHeight));
    }
    AchsenLängenAnpassen();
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
    const int c = settingsStore()->axisColour();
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

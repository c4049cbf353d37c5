// The coordinate readout of the main window: pointer over the picture to a value pair.
#include "app/form1.h"

#include "app/key_sink_edit.h"
#include "app/loupe_link.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "app/select_all_edit.h"
#include "calibration/readout.h"
#include "common/ui/twips.h"
#include "settings/frm_settings.h"
#include "settings/pointer_shapes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

namespace tw = qm::twips;

void Form1::AchsenLängenAnpassen() {
    qm::Markers m = markers();
    qm::AchsenLängenAnpassen(m);
    setMarkers(m);
}

void Form1::KommaDurchPunktErsetzenTXTboxes() {
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(txtStartX), static_cast<QLineEdit *>(txtStartY),
          static_cast<QLineEdit *>(txtEndeX), static_cast<QLineEdit *>(txtEndeY),
          static_cast<QLineEdit *>(txtFormatX), static_cast<QLineEdit *>(txtFormatY)}) {
        if (box->text().contains(QLatin1Char(',')))
            box->setText(qm::commaToPoint(box->text()));
    }
}

void Form1::imgBild_MouseMove(float X, float Y) {
    const int pointer = picturePointer();
    if (imgBild->property("qmPointer").toInt() != pointer) {
        if (const auto cursor = qm::cursorForPointerNumber(pointer)) {
            imgBild->setCursor(*cursor);
            imgBild->setProperty("qmPointer", pointer);
        }
    }
    KommaDurchPunktErsetzenTXTboxes();
    // The re-attachment of the bars touches nothing the values depend on.
    AchsenLängenAnpassen();
    // A pair that cannot be written shows no pair, so no stale one can be appended.
    lblCoords->setText(readoutAt(X, Y).value_or(QString()));
}

std::optional<QString> Form1::readoutAt(float X, float Y) const {
    return qm::readoutCaption(plotMapping(), X, Y, txtFormatX->text(), txtFormatY->text());
}

qm::PlotMapping Form1::plotMapping() const {
    qm::WindowCalibration window;
    window.markers = markers();
    window.axes = {txtStartX->text(), txtEndeX->text(), txtStartY->text(), txtEndeY->text()};
    window.logX = chkLogX->isChecked();
    window.logY = chkLogY->isChecked();
    window.picture = tw::rect(imgBild);
    const qm::PicturePlacement placement = imgBild->placement();
    window.drawn = placement.area();
    window.pixels = placement.pixels();
    return qm::PlotMapping::fromWindow(window);
}

void Form1::createLoupe() {
    LoupeLink::Calls calls;
    calls.readout = [this](float X, float Y) { return readoutAt(X, Y); };
    calls.move = [this](float X, float Y) { imgBild_MouseMove(X, Y); };
    calls.place = [this](float X, float Y) { pressOnPicture({Qt::LeftButton, X, Y, true}); };
    calls.key = [this](QKeyEvent *event) { toolWindowKey(event); };
    m_loupe = new LoupeLink(imgBild, this, std::move(calls));
    m_loupe->addMenuEntry(mnuAction);
    m_loupe->addSnapEntry(mnuAction);
}

void Form1::toolWindowKey(QKeyEvent *event) {
    // The main window's keys work from a tool window as they do from the key sink.
    const std::unique_ptr<QKeyEvent> copy(event->clone());
    QCoreApplication::sendEvent(txtCoords, copy.get());
}

void Form1::chkLog_Click(QCheckBox *box, QLineEdit *format) {
    format->setText(box->isChecked() ? QStringLiteral("0.00E+00") : QStringLiteral("0.00"));
}

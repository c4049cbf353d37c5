// The coordinate readout of the main window: pointer over the picture to a value pair.
#include "app/form1.h"

#include "app/marker_label.h"
#include "app/select_all_edit.h"
#include "common/ui/twips.h"
#include "picture/picture_view.h"
#include "settings/frm_settings.h"
#include "settings/pointer_shapes.h"

#include <QCheckBox>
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
    const int pointer = settingsStore()->picturePointer();
    if (imgBild->property("qmPointer").toInt() != pointer) {
        if (const auto cursor = qm::cursorForPointerNumber(pointer)) {
            imgBild->setCursor(*cursor);
            imgBild->setProperty("qmPointer", pointer);
        }
    }
    KommaDurchPunktErsetzenTXTboxes();

    qm::ReadoutInput in;
    // The values are read before the bars are re-attached; the re-attachment does not touch
    // anything they depend on.
    in.markers = markers();
    in.axes = {txtStartX->text(), txtEndeX->text(), txtStartY->text(), txtEndeY->text()};
    AchsenLängenAnpassen();
    in.logX = chkLogX->isChecked();
    in.logY = chkLogY->isChecked();
    in.formatX = txtFormatX->text();
    in.formatY = txtFormatY->text();
    const qm::TwipsRect picture = tw::rect(imgBild);
    in.pictureLeft = picture.left;
    in.pictureTop = picture.top;
    in.x = X;
    in.y = Y;
    if (const auto caption = qm::readoutCaption(in))
        lblCoords->setText(*caption);
}

void Form1::chkLog_Click(QCheckBox *box, QLineEdit *format) {
    format->setText(box->isChecked() ? QStringLiteral("0.00E+00") : QStringLiteral("0.00"));
}

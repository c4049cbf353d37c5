// Keyboard control of the main window while txtCoords holds the focus.
#include "app/form1.h"

#include "app/key_sink_edit.h"
#include "app/loupe_link.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "calibration/marker_geometry.h"
#include "common/numbers.h"
#include "common/ui/key_codes.h"
#include "common/ui/twips.h"

#include <QCursor>

namespace tw = qm::twips;
namespace keys = qm::keys;

void Form1::connectKeyboard() {
    // Key presses reach the window only through this signal, so the shortcuts work only while
    // txtCoords has the focus.
    connect(txtCoords, &KeySinkEdit::keyDown, this, &Form1::TasteAufForm);
}

void Form1::TasteAufForm(int KeyCode, int Shift) {
    switch (KeyCode) {
    case keys::Enter:
    case keys::Space:
        cmdAdd_Click();
        break;
    case keys::E:
        toggleExtractWindow();
        break;
    case keys::Z:
        if (Shift == keys::CtrlMask)
            undoExtraction();
        break;
    case keys::A:
        // The flag is 0 for off and any other value for on; the bitwise not turns 0 into -1 and -1
        // back into 0.
        AchsenDurchKlick = static_cast<qint16>(~AchsenDurchKlick);
        AchsenKlickAnschalten();
        break;
    case keys::H:
        HelpModus = static_cast<qint16>(~HelpModus);
        HelpAnschalten();
        break;
    case keys::L:
        m_loupe->toggle();
        break;
    case keys::R:
        startLevelling();
        break;
    case keys::Tab:
        SwitchVerschiebeObjekte();
        break;
    case keys::V:
        if (Shift == keys::CtrlMask)
            BildAusClipboardEinfügen();
        break;
    case keys::Left:
    case keys::Up:
    case keys::Right:
    case keys::Down: {
        // Finer steps the more modifiers are held; Alt turns the arrows off.
        static constexpr int steps[4] = {300, 100, 50, 10};
        // Shift is used as an index into steps, so a Shift of 1 moves by 100 and a Shift of 3 by
        // 10; any value outside 0 to 3 does nothing.
        if (Shift >= 0 && Shift <= 3)
            VerschiebenMitPfeiltasten(KeyCode, VerschiebeObjekt, steps[Shift]);
        break;
    }
    case keys::Escape:
        // Escape first leaves levelling, then clears a pending extraction drag, and only then
        // shows the main frame.
        cancelLevelling();
        if (m_dragFor != PictureDrag::None)
            clearExtractionDrag();
        HaupframeZeigen();
        break;
    default:
        break;
    }
}

void Form1::VerschiebenMitPfeiltasten(int KeyCode, QWidget *Obj, int faktor) {
    if (Obj == lblXAchse || Obj == lblYAchse) {
        // The axis labels move through a copy of the marker set, which setMarkers writes back; any
        // other object that is neither an axis label nor the picture is ignored.
        qm::Markers m = markers();
        qm::moveAxisByKey(m, Obj == lblXAchse ? qm::Axis::X : qm::Axis::Y, KeyCode, faktor);
        setMarkers(m);
    } else if (Obj == imgBild) {
        // The pointer itself moves over the picture; the system then reports the move to it.
        const QPoint p = QCursor::pos();
        // For example, a factor of 300 moves the pointer 60 screen pixels, and a factor of 10
        // moves it 2.
        const double step = faktor * 0.2;
        double x = p.x();
        double y = p.y();
        switch (KeyCode) {
        case keys::Up:
            y -= step;
            break;
        case keys::Down:
            y += step;
            break;
        case keys::Right:
            x += step;
            break;
        case keys::Left:
            x -= step;
            break;
        default:
            return;
        }
        const auto nx = qm::toWholeNumber(x);
        const auto ny = qm::toWholeNumber(y);
        // The pointer moves only when both coordinates turn into whole numbers.
        if (nx && ny)
            QCursor::setPos(*nx, *ny);
    }
}

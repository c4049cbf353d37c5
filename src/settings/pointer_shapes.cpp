/*
 * Maps the settings' pointer numbers 1 to 15 to Qt cursors. Any other number gives no cursor, and
 * the caller decides what to use instead.
 */
#include "settings/pointer_shapes.h"

#include "common/ui/drawings.h"

namespace qm {

std::optional<QCursor> cursorForPointerNumber(int number) {
    switch (number) {
    case 1:
        return QCursor(Qt::ArrowCursor);
    case 2:
        return QCursor(Qt::CrossCursor);
    case 3:
        return QCursor(Qt::IBeamCursor);
    case 4: {
        // Pointer 4 is the only drawn shape; its hot spot is the drawing's own constant.
        const QPixmap icon = drawings::cursorIconShape();
        return QCursor(icon, qm::drawings::kCursorIconHotSpot.x(),
                       qm::drawings::kCursorIconHotSpot.y());
    }
    case 5:
    // Pointer 15 shares the size-all shape of pointer 5.
    case 15:
        return QCursor(Qt::SizeAllCursor);
    case 6:
        return QCursor(Qt::SizeBDiagCursor);
    case 7:
        return QCursor(Qt::SizeVerCursor);
    case 8:
        return QCursor(Qt::SizeFDiagCursor);
    case 9:
        return QCursor(Qt::SizeHorCursor);
    case 10:
        return QCursor(Qt::UpArrowCursor);
    case 11:
        return QCursor(Qt::WaitCursor);
    case 12:
        return QCursor(Qt::ForbiddenCursor);
    case 13:
        return QCursor(Qt::BusyCursor);
    case 14:
        return QCursor(Qt::WhatsThisCursor);
    default:
        return std::nullopt;
    }
}

} // namespace qm

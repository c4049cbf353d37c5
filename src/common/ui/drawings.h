#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

// The program's pictures, drawn at run time in one flat style. Each function returns a pixmap of
// the given logical size whose device size is that size times dpr, with its devicePixelRatio set,
// so that it stays crisp on high-density screens.
namespace qm::drawings {

// Logical sizes of the fixed pictures, in pixels at 15 twips per pixel.
inline constexpr QSize kIconButtonSize{25, 22};     // 375 × 330 twips
inline constexpr int kArrowKeySize = 33;            // 495 twips
inline constexpr QSize kEnterKeySize{43, 65};       // 645 × 975 twips
inline constexpr int kSpaceKeyHeight = 33;          // 495 twips
inline constexpr QSize kTwoClickHintSize{137, 145}; // 2055 × 2175 twips
inline constexpr QSize kXFromYSize{156, 156};       // 2340 × 2340 twips
inline constexpr QSize kYFromXSize{155, 156};       // 2325 × 2340 twips
inline constexpr int kCursorSize = 32;
inline constexpr QPoint kCursorIconHotSpot{16, 16};
inline constexpr int kCursorPreviewSize = 24;
inline constexpr int kAboutLogoSize = 97; // 1455 twips

// Icon buttons of the top panel.
QPixmap iconTwoClickAxes(qreal dpr = 1.0); // axis cross with its two click marks and a pointer
QPixmap iconHelp(qreal dpr = 1.0);         // question mark and the key H
QPixmap iconTilt(qreal dpr = 1.0);         // tilted specimen plane with its tilt angle

// Key caps of the help panel and the help window.
QPixmap keyArrow(Qt::ArrowType dir, qreal dpr = 1.0);
QPixmap keyEnter(qreal dpr = 1.0); // the tall L-shaped Enter key
QPixmap keySpace(int width, qreal dpr = 1.0);

// Hint of the two-click mode: step 0 circles the top end of the vertical axis ("1."),
// step 1 the right end of the horizontal axis ("2.").
QPixmap twoClickHint(int step, qreal dpr = 1.0);

// Equal-scale pictures: the vertical axis swings down onto the horizontal one (X from Y), or
// the horizontal axis swings up onto the vertical one (Y from X).
QPixmap equalScaleXFromY(qreal dpr = 1.0);
QPixmap equalScaleYFromX(qreal dpr = 1.0);

// Pointer shape 4, a small square in a square, for a QCursor with its hot spot at
// kCursorIconHotSpot.
QPixmap cursorIconShape(qreal dpr = 1.0);

// Small picture of a standard pointer shape 1 to 15 for the settings dialog; an empty picture of
// the same size for other numbers.
QPixmap cursorPreview(int pointerNumber, qreal dpr = 1.0);

// Logo of the About window: red axis cross with data points on a blue rounded square.
QPixmap aboutLogo(qreal dpr = 1.0);

// The program's icon and the project file's icon, square, at any size.
QPixmap appIcon(int size, qreal dpr = 1.0);
QPixmap projectFileIcon(int size, qreal dpr = 1.0);

} // namespace qm::drawings

#pragma once

#include "common/twips_rect.h"

class QWidget;

// Geometry in twips. Each positioned control keeps its twips rectangle (single-precision
// floats) as the truth; its pixel geometry follows from the logical DPI, and reading gives
// back exactly the value set.
namespace qm::twips {

// Twips per logical pixel of the widget's screen: 15 at 96 dpi.
double perPixel(const QWidget *w);

TwipsRect rect(const QWidget *w);
float left(const QWidget *w);
float top(const QWidget *w);
float width(const QWidget *w);
float height(const QWidget *w);

// A negative size is refused, as the toolkit refuses it; false then and nothing changes.
bool setRect(QWidget *w, const TwipsRect &r);
// Only touches the widget when the rectangle really changes, so a pointer move stays cheap.
void setRectIfChanged(QWidget *w, const TwipsRect &r);
bool setLeft(QWidget *w, float v);
bool setTop(QWidget *w, float v);
bool setWidth(QWidget *w, float v);
bool setHeight(QWidget *w, float v);

// Pixels from twips for a widget, rounded to the nearest pixel.
int toPixels(const QWidget *w, double twipsValue);

} // namespace qm::twips

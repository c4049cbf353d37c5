#include "common/ui/placement.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// The room a text needs laid out with the font's design metrics, the unhinted advances a
// device pixel ratio of 2 draws with, as the font's bounding rectangle lays out lines.
QSizeF designSize(const QFont &font, const QString &text, qreal wrapWidth) {
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        height += leading;
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return {width, std::max(height, 0.0)};
}

// The room a text needs in a font, wrapped at wrapWidth unless that is 0: hinted as at 96 dpi
// or unhinted as at a device pixel ratio of 2, whichever is larger. Both come from the font
// engine the window already uses; a second, unhinted engine would cost its loading at start.
QSizeF textSize(const QFont &font, const QString &text, qreal wrapWidth) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrapWidth > 0 ? Qt::TextWordWrap : 0);
    const QRectF hinted = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, wrapWidth > 0 ? wrapWidth : 1e6, 1e6), flags, text);
    return hinted.size().expandedTo(designSize(font, text, wrapWidth));
}

// Grows the labels of a window when it is shown. A label in a hidden panel grows when that
// panel is shown: measuring texts nobody sees would only slow the start.
class FitOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched))
                growShownLabels(w);
        return false;
    }

private:
    void growShownLabels(QWidget *shown) {
        if (auto *self = qobject_cast<QLabel *>(shown))
            growToText(self);
        QWidget *window = shown->window();
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            if (label->window() != window)
                continue;
            if (label->isVisibleTo(shown)) {
                growToText(label);
                continue;
            }
            // The outermost hidden widget between the label and the shown one reports its show.
            QWidget *hidden = label;
            for (QWidget *w = label; w && w != shown; w = w->parentWidget())
                if (w->isHidden())
                    hidden = w;
            hidden->installEventFilter(this);
        }
    }
};

} // namespace

void growToText(QLabel *label) {
    if (label->textFormat() == Qt::RichText || !label->pixmap().isNull())
        return;
    const QString text = label->text();
    if (text.isEmpty() || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    const QRect room = label->contentsRect();
    const QSize frame = label->size() - room.size();
    const QSizeF need = textSize(label->font(), text, label->wordWrap() ? room.width() : 0);
    // A one-line label grows to the right, a wrapping one downwards.
    const bool wide = !label->wordWrap();
    const int needed = static_cast<int>(std::ceil(wide ? need.width() : need.height())) +
                       (wide ? frame.width() : frame.height());
    const QRect r = label->geometry();
    if (needed <= (wide ? r.width() : r.height()))
        return;
    // As far as the parent's edge or the nearest control beyond the label.
    QWidget *parent = label->parentWidget();
    if (!parent)
        return;
    const QRect inner = parent->contentsRect();
    int limit = wide ? inner.right() + 1 : inner.bottom() + 1;
    for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect o = other->geometry();
        if (other == label || other->isWindow())
            continue;
        if (wide && o.left() > r.right() && o.top() <= r.bottom() && o.bottom() >= r.top())
            limit = std::min(limit, o.left());
        if (!wide && o.top() > r.bottom() && o.left() <= r.right() && o.right() >= r.left())
            limit = std::min(limit, o.top());
    }
    if (wide)
        label->resize(std::max(r.width(), std::min(needed, limit - r.left())), r.height());
    else
        label->resize(r.width(), std::max(r.height(), std::min(needed, limit - r.top())));
}

void fixOuterSize(QWidget *w, float widthTwips, float heightTwips) {
    const double pp = twips::perPixel(w);
    const QSize outer(static_cast<int>(std::lround(widthTwips / pp)),
                      static_cast<int>(std::lround(heightTwips / pp)));
    const QSize decoration =
        w->isVisible() ? w->frameGeometry().size() - w->geometry().size() : QSize(0, 0);
    w->setFixedSize((outer - decoration).expandedTo(QSize(1, 1)));
}

void useDesignFont(QWidget *window) {
    // A condensed sans at 7.5 pt holds the design boxes' texts in both languages, hinted at
    // 96 dpi and unhinted at higher densities alike; plain DejaVu Sans is the fallback.
    QFont small = window->font();
    small.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    small.setPointSizeF(7.5);
    window->setFont(small);
    window->installEventFilter(new FitOnShow(window));
}

void placeToolWindow(QWidget *window, const QRect &remembered, QSize least, int below) {
    // A remembered place counts only while some screen still shows a good part of it.
    bool onScreen = false;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(remembered);
        onScreen = onScreen || (seen.width() >= 80 && seen.height() >= 40);
    }
    if (remembered.isValid() && onScreen) {
        window->resize(remembered.size().expandedTo(least));
        window->move(remembered.topLeft());
    } else if (const QWidget *parent = window->parentWidget()) {
        const QRect owner = parent->window()->frameGeometry();
        const QScreen *screen = parent->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect();
        const int beside = owner.right() + 8;
        const int width = window->frameGeometry().width();
        window->move(room.isValid() && beside + width > room.right() ? owner.right() - width - 40
                                                                     : beside,
                     owner.top() + below);
    }
}

} // namespace qm

#include "app/program_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {
namespace {

// A double chevron pointing right (or down), in the text colour, drawn when first asked for:
// the menu bar makes its overflow button at start-up, and it rarely shows.
class ChevronEngine : public QIconEngine {
public:
    ChevronEngine(bool down, const QColor &colour) : m_down(down), m_colour(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        const qreal side = std::min(rect.width(), rect.height());
        if (m_down) {
            painter->translate(side, 0);
            painter->rotate(90);
        }
        const qreal s = side / 16.0;
        painter->setPen(QPen(m_colour, 1.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (qreal x : {4.0, 9.0}) {
            QPainterPath chevron;
            chevron.moveTo(x * s, 4 * s);
            chevron.lineTo((x + 3.5) * s, 8 * s);
            chevron.lineTo(x * s, 12 * s);
            painter->drawPath(chevron);
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new ChevronEngine(m_down, m_colour); }

private:
    bool m_down;
    QColor m_colour;
};

class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle *base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            // The palette in use, so a dark desktop gets a light chevron.
            return QIcon(new ChevronEngine(which == SP_ToolBarVerticalExtensionButton,
                                           (widget ? widget->palette() : QApplication::palette())
                                               .color(QPalette::ButtonText)));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override {
        if (control == CC_ScrollBar && drawInPieces(option, painter, widget))
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // The raster engine hands a run of about a hundred spans or more (a fill that many rows
    // high, a line that many pixels long, a rectangle's edges together) to the global thread
    // pool. A long scroll bar would start the pool's threads on the window's first paint and
    // wait for them on every paint after, which costs far more than the drawing itself. In
    // short pieces it is drawn on the calling thread. The style sets clips of its own, so
    // each piece is an image of its own. Cut across a vertical bar, the pieces come out pixel
    // for pixel as the whole bar; cut along a horizontal one, an anti-aliased corner may come
    // out a few levels different, so a piece takes a margin, and a slider or arrow button it
    // touches whole while that stays short. False when the painter cannot take pieces one
    // to one.
    bool drawInPieces(const QStyleOptionComplex *option, QPainter *painter,
                      const QWidget *widget) const {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!bar || !painter || !painter->device())
            return false;
        const qreal ratio = painter->device()->devicePixelRatioF();
        if (ratio < 1 || ratio != std::round(ratio) ||
            painter->worldTransform().type() > QTransform::TxTranslate)
            return false;
        const QRect r = option->rect;
        const bool across = bar->orientation == Qt::Horizontal;
        const int run = int(kRun / ratio); // the longest run one image may span, in pixels
        const int margin = across ? int(kMargin / ratio) : 0;
        const int piece = run - 2 * margin;
        const int length = across ? r.width() : r.height();
        if (piece < 1 || length <= run)
            return false;
        // The bar's parts, once for all pieces; the slider and the arrow buttons are the ones a
        // horizontal piece takes in whole.
        struct Sub {
            SubControl control;
            QRect rect;
            bool keptWhole;
        };
        std::vector<Sub> subs;
        for (const SubControl sc :
             {SC_ScrollBarSlider, SC_ScrollBarAddLine, SC_ScrollBarSubLine, SC_ScrollBarAddPage,
              SC_ScrollBarSubPage, SC_ScrollBarFirst, SC_ScrollBarLast})
            subs.push_back({sc, subControlRect(CC_ScrollBar, option, sc, widget),
                            sc == SC_ScrollBarSlider || sc == SC_ScrollBarAddLine ||
                                sc == SC_ScrollBarSubLine});
        for (int at = 0; at < length; at += piece) {
            const QRect part = (across ? QRect(r.left() + at, r.top(), piece, r.height())
                                       : QRect(r.left(), r.top() + at, r.width(), piece)) &
                               r;
            QRect drawn = part.adjusted(-margin, 0, margin, 0) & r;
            if (across)
                for (const Sub &sub : subs)
                    if (sub.keptWhole && sub.rect.intersects(drawn) &&
                        (sub.rect | drawn).width() <= run)
                        drawn |= sub.rect;
            drawn &= r;
            // Only what reaches into the piece is drawn there; the groove always is.
            QStyleOptionSlider own = *bar;
            for (const Sub &sub : subs)
                if (!sub.rect.adjusted(-kReach, -kReach, kReach, kReach).intersects(drawn))
                    own.subControls &= ~sub.control;
            QImage image(drawn.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.translate(-drawn.topLeft());
            QProxyStyle::drawComplexControl(CC_ScrollBar, &own, &p, widget);
            p.end();
            const QRect source((part.topLeft() - drawn.topLeft()) * ratio, part.size() * ratio);
            painter->drawImage(part.topLeft(), image, source);
        }
        return true;
    }

    // Device pixels along the bar one piece spans, margins included: clear of the threshold.
    static constexpr int kRun = 47;
    static constexpr int kMargin = 8;
    // How far the style draws beyond a part's own rectangle.
    static constexpr int kReach = 2;
};

} // namespace

void useProgramStyle() {
    QStyle *current = QApplication::style();
    if (!current || dynamic_cast<ProgramStyle *>(current))
        return;
    // A fresh copy of the style in use (also one chosen with -style), owned by the proxy.
    QStyle *base = QStyleFactory::create(current->name());
    if (!base)
        return;
    QApplication::setStyle(new ProgramStyle(base));
}

} // namespace qm

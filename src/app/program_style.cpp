#include "app/program_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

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

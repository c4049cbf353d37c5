#include "app/program_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace qm {
namespace {

// A double chevron pointing right (or down), in the text colour.
QIcon drawnChevron(bool down, const QColor &colour) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        if (down) {
            p.translate(size, 0);
            p.rotate(90);
        }
        const qreal s = size / 16.0;
        p.setPen(QPen(colour, 1.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (qreal x : {4.0, 9.0}) {
            QPainterPath chevron;
            chevron.moveTo(x * s, 4 * s);
            chevron.lineTo((x + 3.5) * s, 8 * s);
            chevron.lineTo(x * s, 12 * s);
            p.drawPath(chevron);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle *base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            // The palette in use, so a dark desktop gets a light chevron.
            return drawnChevron(
                which == SP_ToolBarVerticalExtensionButton,
                (widget ? widget->palette() : QApplication::palette()).color(QPalette::ButtonText));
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

#include "common/ui/placement.h"

#include <QWidget>
#include <cmath>

namespace qm {

void fixOuterSize(QWidget *w, float widthTwips, float heightTwips) {
    const double pp = twips::perPixel(w);
    const QSize outer(static_cast<int>(std::lround(widthTwips / pp)),
                      static_cast<int>(std::lround(heightTwips / pp)));
    const QSize decoration =
        w->isVisible() ? w->frameGeometry().size() - w->geometry().size() : QSize(0, 0);
    w->setFixedSize((outer - decoration).expandedTo(QSize(1, 1)));
}

void useDesignFont(QWidget *window) {
    QFont small = window->font();
    small.setPointSizeF(8);
    window->setFont(small);
}

} // namespace qm

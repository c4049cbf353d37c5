/*
 * Delays a label's picture until its first Show event: a helper the label owns filters its events,
 * draws once, then detaches and deletes itself.
 */
#include "common/ui/lazy_pixmap.h"

#include <QEvent>
#include <QLabel>

namespace qm {
namespace {

class ShowWatcher : public QObject {
public:
    ShowWatcher(QLabel *label, std::function<QPixmap()> draw)
        : QObject(label), m_label(label), m_draw(std::move(draw)) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The filter goes first so later shows never redraw; returning false lets the label still
        // handle its show.
        if (watched == m_label && event->type() == QEvent::Show) {
            m_label->removeEventFilter(this);
            m_label->setPixmap(m_draw());
            deleteLater();
        }
        return false;
    }

private:
    QLabel *m_label;
    std::function<QPixmap()> m_draw;
};

} // namespace

void drawWhenShown(QLabel *label, std::function<QPixmap()> draw) {
    new ShowWatcher(label, std::move(draw));
}

} // namespace qm

#include "app/key_sink_edit.h"

#include "common/ui/key_codes.h"

#include <QKeyEvent>

KeySinkEdit::KeySinkEdit(QWidget *parent) : QLineEdit(parent) {}

bool KeySinkEdit::event(QEvent *event) {
    // Qt would move the focus on Tab; here Tab switches the active axis instead.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            // Accepted, so no parent takes Tab to move the focus on.
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void KeySinkEdit::keyPressEvent(QKeyEvent *event) {
    const int code = qm::keys::virtualKey(event->key());
    if (code != 0)
        emit keyDown(code, qm::keys::modifierMask(event->modifiers()));
    QLineEdit::keyPressEvent(event);
}

#include "app/select_all_edit.h"

#include <QPointer>
#include <QTimer>

SelectAllEdit::SelectAllEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent) {}

void TextBoxSelectAll(QLineEdit *box) {
    box->setSelection(0, static_cast<int>(box->text().size()));
}

void SelectAllEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    TextBoxSelectAll(this);
    // A focusing click lands after this and would clear the selection; select again after it.
    QPointer<SelectAllEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->hasFocus())
            TextBoxSelectAll(self);
    });
}

#pragma once

#include <QLineEdit>

// A text box that selects its whole text when it gets the focus, so typing replaces it.
class SelectAllEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SelectAllEdit(const QString &text, QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// Selection start 0, length of the whole text.
void TextBoxSelectAll(QLineEdit *box);

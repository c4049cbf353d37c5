#pragma once

#include <QLineEdit>

// txtCoords: the invisible text box whose focus enables the keyboard control. It hands every
// key to the window, Tab included, and then treats it as typing.
class KeySinkEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit KeySinkEdit(QWidget *parent);

signals:
    void keyDown(int keyCode, int shift);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

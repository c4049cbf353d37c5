#pragma once

#include <QMessageBox>
#include <functional>

// The program's few message boxes go through here, so tests can see them without a box blocking.
namespace qm {

void showMessage(QWidget *parent, const QString &text, const QString &title,
                 QMessageBox::Icon icon = QMessageBox::NoIcon);

// Asks a question with two answers on buttons of their own; the second is the safe one that
// Enter and Escape choose. True when the user chose the first. Always a real box: a test
// answers it as a user would.
bool askQuestion(QWidget *parent, const QString &text, const QString &title,
                 const QString &firstAnswer, const QString &safeAnswer);

using MessageRecorder =
    std::function<void(const QString &text, const QString &title, QMessageBox::Icon icon)>;

// While set, messages go to the recorder instead of a box.
void setMessageRecorder(MessageRecorder recorder);

} // namespace qm

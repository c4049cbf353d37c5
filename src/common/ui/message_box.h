#pragma once

#include <QMessageBox>
#include <functional>

// The program's few message boxes go through here, so tests can see them without a box blocking.
namespace qm {

void showMessage(QWidget *parent, const QString &text, const QString &title,
                 QMessageBox::Icon icon = QMessageBox::NoIcon);

using MessageRecorder =
    std::function<void(const QString &text, const QString &title, QMessageBox::Icon icon)>;

// While set, messages go to the recorder instead of a box.
void setMessageRecorder(MessageRecorder recorder);

} // namespace qm

/*
 * Routes the program's message boxes through one place: showMessage hands its text to a recorder
 * when one is set and otherwise opens a modal box, while askQuestion always opens a real box.
 */
#include "common/ui/message_box.h"

#include <QPushButton>

namespace qm {
namespace {
MessageRecorder &recorder() {
    static MessageRecorder r;
    return r;
}
} // namespace

void showMessage(QWidget *parent, const QString &text, const QString &title,
                 QMessageBox::Icon icon) {
    if (recorder()) {
        recorder()(text, title, icon);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool askQuestion(QWidget *parent, const QString &text, const QString &title,
                 const QString &firstAnswer, const QString &safeAnswer) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *first = box.addButton(firstAnswer, QMessageBox::AcceptRole);
    QPushButton *safe = box.addButton(safeAnswer, QMessageBox::RejectRole);
    box.setDefaultButton(safe);
    box.setEscapeButton(safe);
    box.exec();
    // Escape and Enter pick the safe button, so only a click on the first answer yields true.
    return box.clickedButton() == first;
}

void setMessageRecorder(MessageRecorder r) {
    recorder() = std::move(r);
}

} // namespace qm

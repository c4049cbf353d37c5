#include "common/ui/message_box.h"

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

void setMessageRecorder(MessageRecorder r) {
    recorder() = std::move(r);
}

} // namespace qm

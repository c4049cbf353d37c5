#pragma once

#include "app/form1.h"
#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/marker_label.h"
#include "app/select_all_edit.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "common/ui/twips.h"
#include "tests/support/form_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>

// A started main window in a program folder of its own, as the program starts it.
struct StartedForm {
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    // Its controls, found by name once it has started.
    FormControls c{nullptr};
    // Message boxes shown since the start, as "title: text"; none blocks.
    QStringList messages;

    explicit StartedForm(const QString &commandLine = QString(), bool withLanguageFile = true) {
        qm::setMessageRecorder(
            [this](const QString &text, const QString &title, QMessageBox::Icon) {
                messages << title + QStringLiteral(": ") + text;
            });
        qm::setProgramFolder(folder.path());
        // Nothing a test starts may write into the user's real configuration or desktop.
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
        if (withLanguageFile)
            QFile::copy(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"),
                        folder.filePath(QStringLiteral("Sprachen.txt")));
        form = std::make_unique<Form1>();
        form->Form_Load(commandLine);
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("main window was not exposed");
        c = FormControls(form.get());
    }
    ~StartedForm() { qm::setMessageRecorder({}); }
    StartedForm(const StartedForm &) = delete;
    StartedForm &operator=(const StartedForm &) = delete;

    Form1 *operator->() const { return form.get(); }
    Form1 *get() const { return form.get(); }
    operator const FormControls &() const { return c; }
};

// Sends a mouse event at a position given in twips of the widget, fractions included, so the
// handlers see exactly the twips a test names.
inline void sendMouse(QWidget *w, QEvent::Type type, float xTwips, float yTwips,
                      Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const double pp = qm::twips::perPixel(w);
    const QPointF local(xTwips / pp, yTwips / pp);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

inline void twipsMove(QWidget *w, float x, float y, Qt::MouseButtons held = Qt::NoButton) {
    sendMouse(w, QEvent::MouseMove, x, y, Qt::NoButton, held);
}

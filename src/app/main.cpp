#include "app/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    // Without a display Qt would abort with a long message; say plainly what to do instead.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "quillmeter: no display found; run it under a desktop session or as "
                             "'xvfb-run -a -s \"-screen 0 1600x1200x24\" quillmeter [file]'\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmeter"));

    // The whole argument text is one path; on Linux the arguments joined by single blanks.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const QString commandLine = args.join(QLatin1Char(' '));

    Form1 form;
    form.Form_Load(commandLine);
    // For checking an installed program without a screen: the started window is saved as a
    // PNG picture once the window is idle, and the program ends (1 when it cannot be saved).
    const QString screenshot = qEnvironmentVariable("QUILLMETER_SCREENSHOT");
    if (!screenshot.isEmpty())
        QTimer::singleShot(0, &form, [&form, screenshot] {
            QCoreApplication::exit(form.grab().save(screenshot, "PNG") ? 0 : 1);
        });
    return QApplication::exec();
}

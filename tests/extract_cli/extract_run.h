#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// quillmeter-extract started as a user starts it, without a display, as in a batch job.
namespace extract_run {

struct Run {
    int status = -1; // -1: it did not end by itself (a crash, a signal, a hang)
    QByteArray out;
    QByteArray err;
};

// `prepare` may change the process before it starts: its environment, where its output goes,
// what the child does before it runs the program.
inline Run extract(const QStringList &arguments,
                   const QString &program = QStringLiteral(QM_EXTRACT_PROGRAM),
                   const std::function<void(QProcess &)> &prepare = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    if (prepare)
        prepare(p);
    p.start(program, arguments);
    Run r;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace extract_run

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Peak resident memory of this process in KiB (VmHWM), or 0 where it cannot be read.
inline qint64 peakMemoryKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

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

// Bytes the C library's allocator has handed out and not got back, reserved pages that were never
// touched included (they do not show in VmHWM); 0 under a sanitizer, whose allocator this does
// not see.
inline qint64 heapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

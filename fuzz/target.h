#pragma once

// The libFuzzer entry shared by every target: one input through one driver, in a temporary
// folder that lives as long as the fuzzer. A broken expectation aborts, so libFuzzer keeps the
// input as a crash.

#include "fuzz/drivers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qm::fuzz {

// Most drivers write each input to a file, and the store file is synced on every change: a
// folder in memory keeps that from dominating the run.
inline QString workDirTemplate() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/quillmeter-fuzz-XXXXXX");
}

inline int runOne(Driver driver, const uint8_t *data, size_t size) {
    static QTemporaryDir workDir(workDirTemplate());
    if (!workDir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    // Raw data, not a copy: a read past the end reaches the sanitizer instead of a padding zero.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString problem = driver(bytes, workDir.path());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "broken expectation: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

} // namespace qm::fuzz

#include "common/file_helpers.h"

#include "common/ansi_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Module1 {
namespace {

bool isSeparator(QChar c) {
#ifdef Q_OS_WIN
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
#else
    return c == QLatin1Char('/');
#endif
}

} // namespace

std::optional<FileStamp> fileStamp(const QString &path) {
    if (path.isEmpty())
        return std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{qint64(st.st_size), ns(st.st_mtim),     ns(st.st_ctim),
                     quint64(st.st_dev), quint64(st.st_ino), S_ISREG(st.st_mode)};
}

bool DateiExistiert(const QString &path) {
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

std::vector<std::pair<QString, QString>> keyValueLines(const QString &path, qint64 maxBytes) {
    std::vector<std::pair<QString, QString>> lines;
    if (!QFileInfo(path).isFile())
        return lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QString text = QString::fromUtf8(file.read(maxBytes));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            lines.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return lines;
}

std::optional<QByteArray> readFileBytes(const QString &path, qint64 maxBytes) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return std::nullopt;
    // Read in pieces up to one byte past the limit: the file may grow while it is read.
    QByteArray bytes;
    bytes.reserve(file.size());
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(chunk, got);
        if (bytes.size() > maxBytes)
            return std::nullopt;
    }
    return bytes;
}

std::optional<QString> DateiLesen(const QString &path, qint64 maxBytes) {
    const std::optional<QByteArray> bytes = readFileBytes(path, maxBytes);
    if (!bytes)
        return std::nullopt;
    return qm::ansi::decode(*bytes);
}

QString DateiLesenSicher(const QString &path) {
    if (!DateiExistiert(path))
        return {};
    return DateiLesen(path).value_or(QString());
}

bool DateiSchreiben(const QString &text, const QString &path) {
    return bool(replaceFile(path, qm::ansi::encode(text)));
}

namespace {

// Whether the path itself, a link not followed, is a link, FIFO, device or socket.
bool isSpecialEntry(const QByteArray &nativePath) {
    struct stat st {};
    return ::lstat(nativePath.constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

bool beyondFileSizeLimit(qint64 size) {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           static_cast<rlim_t>(size) > limit.rlim_cur;
}

} // namespace

WriteResult replaceFile(const QString &path, const QByteArray &bytes, NonRegular nonRegular) {
    // The system would cut the name at a NUL and write another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        return {WriteFailure::BadPath, {}};
    const QByteArray native = QFile::encodeName(path);
    // QSaveFile resolves a link and renames over its target; a link is therefore handled here.
    if (isSpecialEntry(native)) {
        if (nonRegular == NonRegular::LeaveAlone)
            return {WriteFailure::NotRegular, {}};
        if (::unlink(native.constData()) != 0)
            return {WriteFailure::Other, QString::fromLocal8Bit(std::strerror(errno))};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {WriteFailure::Other, file.errorString()};
    // A link laid in its place since the look above was followed by open(): nothing is written.
    if (isSpecialEntry(native)) {
        file.cancelWriting();
        return {WriteFailure::NotRegular, {}};
    }
    // The write lands in a buffer; a full disk or the file-size limit shows only when the
    // buffer is flushed, and commit() alone could then install a truncated file.
    errno = 0;
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    const int writeError = errno;
    if (written && file.commit())
        return {};
    WriteResult result{WriteFailure::Other, file.errorString()};
    // Qt reports the cut flush as an unknown error.
    if (!written && (writeError == EFBIG || beyondFileSizeLimit(bytes.size())))
        result.failure = WriteFailure::TooLarge;
    file.cancelWriting();
    return result;
}

QString TextErsetzen(QString text, const QString &find, const QString &repl) {
    if (find.isEmpty() || repl.size() >= find.size())
        return text;
    while (text.contains(find))
        text.replace(find, repl);
    return text;
}

PathParts PfadZerlegen(const QString &path) {
    qsizetype s = 0; // 1-based position of the last separator, 0 when none
    for (qsizetype i = path.size(); i > 0; --i) {
        if (isSeparator(path[i - 1])) {
            s = i;
            break;
        }
    }
    qsizetype d = path.lastIndexOf(QLatin1Char('.')) + 1; // 1-based, 0 when none
    if (d == 0 || d < s)
        d = path.size() + 1;
    return {path.left(s), path.mid(s, d - s - 1), path.mid(d - 1)};
}

} // namespace Module1

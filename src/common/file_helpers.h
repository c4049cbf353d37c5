#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Small file and path helpers shared by every part that touches files. Texts are stored in
// the ANSI code page (Windows-1252), one byte per character.
namespace Module1 {

// True when a file or a folder exists at path; an empty path does not exist.
bool DateiExistiert(const QString &path);

// What a file's status says of its contents: equal stamps, unchanged contents, unless the
// file changed within the file system's timestamp granularity.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0; // since the epoch
    qint64 changedNs = 0;  // the status change, since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    bool regular = false;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at path, read with one status call; empty when there is none.
std::optional<FileStamp> fileStamp(const QString &path);

// Files larger than this are refused as unreadable rather than read into memory.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

// The whole file as text; empty optional when it is no regular file (a FIFO would block, a
// device would never end), cannot be read, or holds more than maxBytes.
std::optional<QString> DateiLesen(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// The whole file as its bytes, undecoded; empty optional as for DateiLesen.
std::optional<QByteArray> readFileBytes(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// The key=value lines of a small settings file, key and value trimmed, read from its first
// maxBytes as UTF-8; none when it is no regular file or cannot be read.
std::vector<std::pair<QString, QString>> keyValueLines(const QString &path, qint64 maxBytes);

// As DateiLesen, but a failure gives the empty text.
QString DateiLesenSicher(const QString &path);

// Writes text as the whole file, nothing added, through replaceFile; false when that failed.
bool DateiSchreiben(const QString &text, const QString &path);

// Why replaceFile wrote nothing.
enum class WriteFailure {
    None,
    NotRegular, // the path is a symbolic link, a FIFO, a device or a socket: left alone
    BadPath,    // the path cannot name a file as given (a NUL character)
    TooLarge,   // the file-size limit cut the write
    Other,      // reason says why
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    QString reason; // the system's words
    explicit operator bool() const { return failure == WriteFailure::None; }
};

// What replaceFile does with a path whose last part is a symbolic link or another file that is
// not a regular one. Either way the link is never followed, so its target stays as it is.
enum class NonRegular {
    LeaveAlone,
    Replace, // the link (FIFO, device) is removed and a regular file takes its place
};

// Replaces the file at path by bytes: either the new file is complete, or the old one stays
// byte for byte and the result tells why not. A folder is never replaced.
WriteResult replaceFile(const QString &path, const QByteArray &bytes,
                        NonRegular nonRegular = NonRegular::LeaveAlone);

// Replaces find by repl until find no longer occurs. repl must be shorter than find.
QString TextErsetzen(QString text, const QString &find, const QString &repl);

struct PathParts {
    QString ordner; // up to and including the last separator
    QString name;
    QString endung; // from the extension's "." on; empty when none
};

// Splits a path at the platform's separators; the parts joined give the path back.
PathParts PfadZerlegen(const QString &path);

} // namespace Module1

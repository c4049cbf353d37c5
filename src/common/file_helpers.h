#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Small file and path helpers shared by every part that touches files. Texts are stored in
// the ANSI code page (Windows-1252), one byte per character.
namespace Module1 {

// True when a file or a folder exists at path; an empty path does not exist.
bool DateiExistiert(const QString &path);

// The whole file as text; empty optional when it cannot be opened or read.
std::optional<QString> DateiLesen(const QString &path);

// The whole file as its bytes, undecoded; empty optional as for DateiLesen.
std::optional<QByteArray> readFileBytes(const QString &path);

// As DateiLesen, but a failure gives the empty text.
QString DateiLesenSicher(const QString &path);

// Writes text as the whole file, nothing added; false when that failed.
bool DateiSchreiben(const QString &text, const QString &path);

// Replaces find by repl until find no longer occurs. repl must be shorter than find.
QString TextErsetzen(QString text, const QString &find, const QString &repl);

struct PathParts {
    QString ordner; // up to and including the last separator
    QString name;
    QString endung; // from the extension's "." on; empty when none
};

// Splits a path at the platform's separators; the parts joined give the path back.
PathParts PfadZerlegen(const QString &path);

// Files larger than this are refused as unreadable rather than read into memory.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

} // namespace Module1

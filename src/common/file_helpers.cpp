#include "common/file_helpers.h"

#include "common/ansi_codec.h"

#include <QFile>
#include <QFileInfo>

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

bool DateiExistiert(const QString &path) {
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

std::optional<QByteArray> readFileBytes(const QString &path) {
    QFile file(path);
    // A pipe or a device would block the opening or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxTextFileBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QString> DateiLesen(const QString &path) {
    const std::optional<QByteArray> bytes = readFileBytes(path);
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = qm::ansi::encode(text);
    return file.write(bytes) == bytes.size() && file.flush();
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

#include "text/encoded_file.h"

#include "common/ansi_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <filesystem>
#include <system_error>

namespace {

struct Mark {
    const char *bytes;
    int size;
    qint32 encoding;
};

// Tested in this order: UTF-32 LE before UTF-16 LE, so FF FE 00 00 is always UTF-32.
constexpr Mark kMarks[] = {
    {"\x00\x00\xFE\xFF", 4, CEncodedFile::Utf32BE}, {"\xFF\xFE\x00\x00", 4, CEncodedFile::Utf32LE},
    {"\xEF\xBB\xBF", 3, CEncodedFile::Utf8},        {"\xFE\xFF", 2, CEncodedFile::Utf16BE},
    {"\xFF\xFE", 2, CEncodedFile::Utf16LE},
};

const Mark *markFor(qint32 encoding) {
    for (const Mark &m : kMarks)
        if (m.encoding == encoding)
            return &m;
    return nullptr;
}

uchar byteAt(const QByteArray &bytes, qsizetype i) {
    return static_cast<uchar>(bytes[i]);
}

// One character per complete unit of unitSize bytes; hi and lo are the offsets of the code
// unit's bytes inside the unit. A trailing incomplete unit is dropped.
QString decodeUnits(const QByteArray &body, int unitSize, int hi, int lo) {
    const qsizetype count = body.size() / unitSize;
    QString text(count, Qt::Uninitialized);
    QChar *d = text.data();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = i * unitSize;
        d[i] = QChar(static_cast<char16_t>(byteAt(body, at + hi) << 8 | byteAt(body, at + lo)));
    }
    return text;
}

QString decode(const QByteArray &body, qint32 encoding) {
    switch (encoding) {
    case CEncodedFile::Utf32BE:
        return decodeUnits(body, 4, 2, 3);
    case CEncodedFile::Utf32LE:
        return decodeUnits(body, 4, 1, 0);
    case CEncodedFile::Utf8: {
        // A second mark after the first is text, so the decoder must not swallow it.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        return utf8(body);
    }
    case CEncodedFile::Utf16BE:
        return decodeUnits(body, 2, 0, 1);
    case CEncodedFile::Utf16LE:
        return decodeUnits(body, 2, 1, 0);
    default:
        return qm::ansi::decode(body);
    }
}

// unitSize bytes per code unit; hi and lo are where its high and low byte go, the rest is 0.
void appendUnits(QByteArray &out, const QString &text, int unitSize, int hi, int lo) {
    const qsizetype start = out.size();
    out.resize(start + text.size() * unitSize, '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const qsizetype at = start + i * unitSize;
        out[at + hi] = static_cast<char>(c >> 8);
        out[at + lo] = static_cast<char>(c & 0xFF);
    }
}

QByteArray encode(const QString &text, qint32 encoding) {
    if (encoding == CEncodedFile::Ansi)
        return qm::ansi::encode(text);
    const Mark *mark = markFor(encoding);
    if (!mark)
        return {};
    QByteArray out(mark->bytes, mark->size);
    switch (encoding) {
    case CEncodedFile::Utf8:
        out += text.toUtf8();
        break;
    case CEncodedFile::Utf16BE:
        appendUnits(out, text, 2, 0, 1);
        break;
    case CEncodedFile::Utf16LE:
        appendUnits(out, text, 2, 1, 0);
        break;
    case CEncodedFile::Utf32BE:
        appendUnits(out, text, 4, 2, 3);
        break;
    case CEncodedFile::Utf32LE:
        appendUnits(out, text, 4, 1, 0);
        break;
    }
    return out;
}

bool fail(QString *reason, const QString &why) {
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool CEncodedFile::Load(const QString &path, QString *reason) {
    // A FIFO would block the open and a device would never end.
    if (!QFileInfo(path).isFile())
        return fail(reason, QStringLiteral("not a regular file"));
    QFile file(path);
    // A pipe would block the opening.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return fail(reason, QStringLiteral("not a regular file"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(reason, file.errorString());
    if (file.size() > kMaxFileBytes)
        return fail(reason, QStringLiteral("file too large"));
    // Read in chunks so that files reporting no size (/proc, devices) are capped as well.
    QByteArray bytes;
    bytes.reserve(file.size());
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return fail(reason, file.errorString());
        if (n == 0)
            break;
        bytes.append(chunk.constData(), n);
        if (bytes.size() > kMaxFileBytes)
            return fail(reason, QStringLiteral("file too large"));
    }

    qint32 encoding = Ansi;
    qsizetype skip = 0;
    for (const Mark &m : kMarks) {
        if (bytes.startsWith(QByteArrayView(m.bytes, m.size))) {
            encoding = m.encoding;
            skip = m.size;
            break;
        }
    }
    m_path = path;
    m_text = decode(bytes.mid(skip), encoding);
    m_encoding = encoding;
    return true;
}

bool CEncodedFile::Save(QString *reason) {
    if (m_encoding != Ansi && !markFor(m_encoding))
        return fail(reason, QStringLiteral("unknown encoding %1").arg(m_encoding));
    const QByteArray bytes = encode(m_text, m_encoding);
    if (m_path.isEmpty())
        return fail(reason, QStringLiteral("no path"));

    const QString temp = m_path + QStringLiteral("$temp$.tmp");
    // A link at the temporary name is removed, not followed (exists() is false for a dangling one).
    const QFileInfo old(temp);
    if ((old.exists() || old.isSymLink()) && !QFile::remove(temp))
        return fail(reason, QStringLiteral("cannot remove the old temporary file"));
    {
        QFile file(temp);
        // Created anew: a link laid there meanwhile makes the open fail instead of being followed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(reason, file.errorString());
        // A full disk or the file-size limit shows only when the buffer is flushed.
        if (file.write(bytes) != bytes.size() || !file.flush() ||
            file.error() != QFileDevice::NoError) {
            const QString why = file.errorString();
            file.close();
            // An incomplete temporary file must not pass for a finished one.
            file.remove();
            return fail(reason, why);
        }
    }
    // One rename replaces the old file, so no moment leaves the path without a complete file;
    // when it fails the old file stays and the complete temporary file lies beside it.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                            std::filesystem::path(m_path.toStdU16String()), error);
    if (error)
        return fail(reason, QStringLiteral("cannot replace the old file: %1")
                                .arg(QString::fromStdString(error.message())));
    return true;
}

qint32 CEncodedFile::LCh(const QString &text) {
    return MCh(text, 1);
}

void CEncodedFile::LCh(QString &text, qint32 newValue) {
    MCh(text, 1, newValue);
}

qint32 CEncodedFile::RCh(const QString &text) {
    return text.isEmpty() ? 0 : text.back().unicode();
}

void CEncodedFile::RCh(QString &text, qint32 newValue) {
    if (!text.isEmpty())
        text.back() = QChar(static_cast<char16_t>(newValue & 0xFFFF));
}

qint32 CEncodedFile::MCh(const QString &text, qint32 position) {
    if (position < 1 || position > text.size())
        return 0;
    return text[position - 1].unicode();
}

void CEncodedFile::MCh(QString &text, qint32 position, qint32 newValue) {
    if (position < 1 || position > text.size())
        return;
    text[position - 1] = QChar(static_cast<char16_t>(newValue & 0xFFFF));
}

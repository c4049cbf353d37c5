#pragma once

#include <QByteArray>
#include <QString>

// A whole text file in ANSI (Windows-1252), UTF-8, UTF-16 or UTF-32, recognised by its
// byte-order mark, written back through a temporary file so the old file is replaced only
// by a complete new one.
class CEncodedFile {
public:
    // Encoding codes, as stored in Encoding.
    enum : qint32 { Ansi = 0, Utf8 = 1, Utf16BE = 2, Utf16LE = 3, Utf32BE = 4, Utf32LE = 5 };

    // Larger files are refused by Load instead of being read into memory.
    static constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

    QString Path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    qint32 Encoding() const { return m_encoding; }
    void setEncoding(qint32 encoding) { m_encoding = encoding; }

    // Reads the whole file and sets Path, Text and Encoding. On failure (missing, unreadable,
    // larger than kMaxFileBytes) returns false, fills *reason if given and changes nothing.
    bool Load(const QString &path, QString *reason = nullptr);

    // Writes Text in Encoding to Path through Path + "$temp$.tmp". An empty Path or an unknown
    // Encoding writes nothing and returns false. A failed step stops the save and returns
    // false with the old file as it was; the complete temporary file replaces it in one
    // rename, and when that rename fails the temporary file stays beside it.
    bool Save(QString *reason = nullptr);

    // Single characters of any string by their UTF-16 code. The read forms return 0 and the
    // write forms do nothing when the string is empty or the position (1-based) lies outside
    // it; the string's length never changes. The write forms take the low 16 bits of newValue.
    static qint32 LCh(const QString &text);
    static void LCh(QString &text, qint32 newValue);
    static qint32 RCh(const QString &text);
    static void RCh(QString &text, qint32 newValue);
    static qint32 MCh(const QString &text, qint32 position);
    static void MCh(QString &text, qint32 position, qint32 newValue);

private:
    QString m_path;
    QString m_text;
    qint32 m_encoding = Ansi;
};

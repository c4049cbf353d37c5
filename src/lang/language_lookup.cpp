/*
 * Looks up texts in the language file. The file is read through one process-wide cache guarded by
 * a mutex, decoded from ANSI, and normalised. SprachenDatenHolen then takes a TAB-separated column
 * from the line after a key. MeldungLaden joins the two for a key and a language,
 * GetInfoFromString runs the same lookup on a given text, and languageFileStatus sorts the file
 * into one of four states. Two static tables say which key's text goes to which control property
 * of the main window and of the settings dialog.
 */
#include "lang/language_lookup.h"

#include "common/file_helpers.h"
#include "common/program_info.h"

#include "common/ansi_codec.h"

#include <QDateTime>
#include <QList>
#include <QMutex>

namespace qm::lang {
namespace {

const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

// Builds a table row from Latin-1 literals.
LanguageKey row(const char *key, const char *window, const char *control, TextProperty property) {
    return {QString::fromLatin1(key), QString::fromLatin1(window), QString::fromLatin1(control),
            property};
}

} // namespace

QString normaliseLanguageText(QString text) {
    text = Module1::TextErsetzen(std::move(text), kTab + kTab, kTab);
    return Module1::TextErsetzen(std::move(text), kCrLf + kCrLf, kCrLf);
}

QString SprachenDatenHolen(const QString &SuchStr, const QString &SprachenDatei, qint16 Index) {
    if (SprachenDatei.isEmpty() || SuchStr.isEmpty() || Index < 0)
        return {};
    // The key is found case-sensitively anywhere in the text, not only at a line start.
    const qsizetype found = SprachenDatei.indexOf(SuchStr, 0, Qt::CaseSensitive);
    if (found < 0)
        return {};
    const qsizetype start = found + SuchStr.size();
    // A key at the very end of the text has no line after it.
    if (start >= SprachenDatei.size())
        return {};
    // The line ends at the next CR LF or at the end of the text.
    qsizetype end = SprachenDatei.indexOf(kCrLf, start);
    if (end < 0)
        end = SprachenDatei.size();

    // Field 0 is whatever stands between the key and the first TAB; it is never a text.
    const auto fields = QStringView(SprachenDatei).mid(start, end - start).split(u'\t');
    // Example: for the line "[mnuDatei]\tFile\tDatei" the rest after the key splits into "",
    // "File" and "Datei". Index 0 gives field 1, "File"; Index 1 gives "Datei"; Index 2 gives the
    // empty string.
    const qsizetype wanted = qsizetype(Index) + 1;
    if (wanted >= fields.size())
        return {};
    QString text = fields[wanted].toString();
    text.replace(QStringLiteral("[ENTER]"), kCrLf, Qt::CaseSensitive);
    return text;
}

QString languageFilePath() {
    return programFolder() + QStringLiteral("/Sprachen.txt");
}

namespace {

// Changes closer together than the file system's timestamp granularity can leave size and
// times as they were; a file changed this recently before it was read is compared byte for
// byte at the next lookup instead of being trusted by its times.
constexpr qint64 kTimestampSlackMs = 2000;

// The single cache behind readLanguageFile. `bytes` stays null until the first successful read.
// `statedAtNs` is the moment taken just before that read's status call. `decodes` counts how often
// the text was rebuilt.
struct LanguageCache {
    QString path;
    Module1::FileStamp stamp; // as it was before the bytes were read
    qint64 statedAtNs = 0;
    QByteArray bytes;
    QString text;
    int decodes = 0;
};

// A function-local static is created once, on first use, and its initialisation is thread-safe.
LanguageCache &languageCache() {
    static LanguageCache cache;
    return cache;
}

QMutex &languageCacheLock() {
    static QMutex lock;
    return lock;
}

// Millisecond clock scaled to nanoseconds, so it can be compared with the stamp's times.
qint64 nowNs() {
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

} // namespace

std::optional<QString> readLanguageFile() {
    const QString path = languageFilePath();
    // A window applies fifty keys and each looks the file up afresh: a file whose status is
    // unchanged since it was read is not read again (one status call, no more), and the same
    // bytes are decoded and normalised only once.
    const qint64 now = nowNs();
    // `now` is taken before the status call, so the slack test below measures from a moment no
    // later than the read.
    const std::optional<Module1::FileStamp> stamp = Module1::fileStamp(path);
    if (!stamp)
        return std::nullopt;
    // The cache is checked, read and updated under one lock, so two callers never decode the same
    // change at the same time.
    const QMutexLocker locked(&languageCacheLock());
    LanguageCache &cache = languageCache();
    // A default QByteArray is null, so non-null bytes mark a cache that has been filled for this
    // path.
    const bool known = !cache.bytes.isNull() && cache.path == path;
    const qint64 slackNs = kTimestampSlackMs * 1000000;
    // The cached text is trusted only when the file is regular, its stamp is unchanged, and both
    // its modification and its status-change times lie more than the slack before the previous
    // read began. For example, a file modified 0.5 s before it was read fails the test at the next
    // lookup and is read and compared byte for byte.
    if (known && stamp->regular && *stamp == cache.stamp &&
        cache.statedAtNs - stamp->modifiedNs > slackNs &&
        cache.statedAtNs - stamp->changedNs > slackNs)
        return cache.text;

    const std::optional<QByteArray> bytes = Module1::readFileBytes(path, kMaxLanguageFileBytes);
    // When no bytes come back, the cache keeps its old contents and the caller sees the file as
    // unreadable.
    if (!bytes)
        return std::nullopt;
    // Identical bytes skip decoding and normalising; only the stamp and time below are refreshed,
    // so the next lookup can take the fast path again.
    if (!known || *bytes != cache.bytes) {
        cache.text = normaliseLanguageText(qm::ansi::decode(*bytes));
        ++cache.decodes;
    }
    cache.path = path;
    // An empty file may read as a null array; storing "" keeps `bytes` non-null, so `known` holds
    // next time.
    cache.bytes = bytes->isNull() ? QByteArray("") : *bytes;
    cache.stamp = *stamp;
    cache.statedAtNs = now;
    return cache.text;
}

int languageFileDecodes() {
    // The counter is read under the same lock that guards its increment.
    const QMutexLocker locked(&languageCacheLock());
    return languageCache().decodes;
}

QString MeldungLaden(const QString &SuchStr, qint16 SprachIndex) {
    // A changed file counts from the next lookup on.
    const std::optional<QString> text = readLanguageFile();
    // A missing or empty file gives the empty string, which callers such as messageText replace
    // with their own fallback.
    if (!text || text->isEmpty())
        return {};
    return SprachenDatenHolen(SuchStr, *text, SprachIndex);
}

QString GetInfoFromString(const QString &SuchStr, const QString &DurchsuchterStr) {
    // The given text is normalised again on every call; nothing is cached here.
    const QString text = normaliseLanguageText(DurchsuchterStr);
    if (text.isEmpty())
        return QStringLiteral("0");
    // Column 0 is field 1 of the line, as in SprachenDatenHolen; a missing key still gives the
    // empty string, not "0".
    return SprachenDatenHolen(SuchStr, text, 0);
}

LanguageFileStatus languageFileStatus() {
    const QString path = languageFilePath();
    // Existence is checked first so a file that exists but cannot be read is told apart as
    // Unreadable.
    if (!Module1::DateiExistiert(path))
        return LanguageFileStatus::Missing;
    const std::optional<QString> text = readLanguageFile();
    if (!text)
        return LanguageFileStatus::Unreadable;
    return text->isEmpty() ? LanguageFileStatus::Empty : LanguageFileStatus::Ok;
}

const std::vector<LanguageKey> &mainWindowKeys() {
    using enum TextProperty;
    // Built on first call and kept for the run. A control may appear in several rows, one per
    // property, as chkLogX does for its tool tip and caption.
    static const std::vector<LanguageKey> keys = {
        row("[Start value of axis]", "Form1", "txtStartX", ToolTipText),
        row("[Start value of axis]", "Form1", "txtStartY", ToolTipText),
        row("[Start value of axis]", "Form1", "txtEndeX", ToolTipText),
        row("[Start value of axis]", "Form1", "txtEndeY", ToolTipText),
        row("[Cursor Arrow Keys]", "Form1", "txtCoords", ToolTipText),
        row("[power1]", "Form1", "chkLogX", ToolTipText),
        row("[power2]", "Form1", "chkLogY", ToolTipText),
        row("[textbox convention]", "Form1", "txtFormatX", ToolTipText),
        row("[coordinates below cursor]", "Form1", "lblCoords", ToolTipText),
        row("[Append Coordinates to List]", "Form1", "cmdAdd", ToolTipText),
        row("[Clear list]", "Form1", "cmdCls", ToolTipText),
        row("[List to Clipboard]", "Form1", "cmdCopy", ToolTipText),
        row("[mnuDatei]", "Form1", "mnuDatei", Caption),
        row("[mnuSaveSettings]", "Form1", "mnuSaveSettings", Caption),
        row("[mnuLoadSettings]", "Form1", "mnuLoadSettings", Caption),
        row("[mnuBildVonClipb]", "Form1", "mnuBildVonClipb", Caption),
        row("[mnuAction]", "Form1", "mnuAction", Caption),
        row("[mnuSwapAchse]", "Form1", "mnuSwapAchse", Caption),
        row("[mnuCropAxes]", "Form1", "mnuCropAxes", Caption),
        row("[mnuSettings]", "Form1", "mnuSettings", Caption),
        row("[mnuEinstellungen]", "Form1", "mnuEinstellungen", Caption),
        row("[mnuFileAssoc]", "Form1", "mnuFileAssoc", Caption),
        row("[mnuLanguages]", "Form1", "mnuLanguages", Caption),
        row("[mnuLanguage0]", "Form1", "mnuLanguage(0)", Caption),
        row("[mnuLanguage1]", "Form1", "mnuLanguage(1)", Caption),
        row("[mnuHelp]", "Form1", "mnuHelp", Caption),
        row("[mnuAbout]", "Form1", "mnuAbout", Caption),
        row("[frameHelp.Caption]", "Form1", "frameHelp", Caption),
        row("[frmAchsen.Caption]", "Form1", "frmAchsen", Caption),
        row("[Label10.Caption]", "Form1", "Label10", Caption),
        row("[Label11.Caption]", "Form1", "Label11", Caption),
        row("[Label12.Caption]", "Form1", "Label12", Caption),
        row("[Label1.Caption]", "Form1", "Label1", Caption),
        row("[Label2.Caption]", "Form1", "Label2", Caption),
        row("[Label3.Caption]", "Form1", "Label3", Caption),
        row("[Label4.Caption]", "Form1", "Label4", Caption),
        row("[Label5.Caption]", "Form1", "Label5", Caption),
        row("[Label6.Caption]", "Form1", "Label6", Caption),
        row("[Label7.Caption]", "Form1", "Label7", Caption),
        row("[Label8.Caption]", "Form1", "Label8", Caption),
        row("[Label9.Caption]", "Form1", "Label9", Caption),
        row("[PicAchsen.ttt]", "Form1", "PicAchsen", ToolTipText),
        row("[picHelp.ttt]", "Form1", "picHelp", ToolTipText),
        row("[picSEM.ttt]", "Form1", "picSEM", ToolTipText),
        row("[chkAchsenVerstecken.Caption]", "Form1", "chkAchsenVerstecken", Caption),
        row("[chkLogX.Caption]", "Form1", "chkLogX", Caption),
        row("[chkLogY.Caption]", "Form1", "chkLogY", Caption),
        row("[cmdAchsenClose.Caption]", "Form1", "cmdAchsenClose", Caption),
        row("[cmdAdd.Caption]", "Form1", "cmdAdd", Caption),
        row("[cmdCls.Caption]", "Form1", "cmdCls", Caption),
        row("[cmdCopy.Caption]", "Form1", "cmdCopy", Caption),
        row("[lblDescription]", "frmAbout", "lblDescription", Caption),
    };
    // The returned reference stays valid for the whole run.
    return keys;
}

const std::vector<LanguageKey> &settingsDialogKeys() {
    using enum TextProperty;
    // Built on first call, the same way as the main window's table.
    static const std::vector<LanguageKey> keys = {
        row("[txtAchsenfarbe.ToolTipText]", "frmSettings", "txtAchsenfarbe", ToolTipText),
        row("[txtMausCursorAchsen.ToolTipText]", "frmSettings", "txtMausCursorAchsen", ToolTipText),
        row("[txtMausCursorBild.ToolTipText]", "frmSettings", "txtMausCursorBild", ToolTipText),
        row("[txtAchsendicke.ToolTipText]", "frmSettings", "txtAchsendicke", ToolTipText),
        row("[cmdAchsenHerstelen.ToolTipText]", "frmSettings", "cmdAchsenHerstelen", ToolTipText),
        row("[chkBildStretch.Caption]", "frmSettings", "chkBildStretch", Caption),
        row("[cmdAchsenHerstelen.Caption]", "frmSettings", "cmdAchsenHerstelen", Caption),
        row("[cmdStandard.Caption]", "frmSettings", "cmdStandard", Caption),
        row("[Frame1.Caption]", "frmSettings", "Frame1", Caption),
        row("[Frame2.Caption]", "frmSettings", "Frame2", Caption),
        row("[Label(0).Caption]", "frmSettings", "Label(0)", Caption),
        row("[Label(1).Caption]", "frmSettings", "Label(1)", Caption),
        row("[Label(2).Caption]", "frmSettings", "Label(2)", Caption),
        row("[Label(3).Caption]", "frmSettings", "Label(3)", Caption),
        row("[Label(4).Caption]", "frmSettings", "Label(4)", Caption),
        row("[Label(5).Caption]", "frmSettings", "Label(5)", Caption),
        row("[Label(6).Caption]", "frmSettings", "Label(6)", Caption),
    };
    return keys;
}

} // namespace qm::lang

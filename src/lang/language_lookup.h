#pragma once

#include <QString>
#include <optional>
#include <vector>

// The language file Sprachen.txt and its key lookup. A key line is the key in square
// brackets, TAB, the English text, TAB, the German text, CR LF; runs of TABs and of empty
// lines count as one. The same line syntax serves Settings.txt.
namespace qm::lang {

// Collapses TAB runs into one TAB, then CR LF runs into one CR LF, in that order.
QString normaliseLanguageText(QString text);

// The column Index of the line that follows the first occurrence of SuchStr anywhere in the
// normalised text SprachenDatei; "[ENTER]" in it becomes CR LF. Empty when the key, the
// line or the column is missing, and for a negative Index.
QString SprachenDatenHolen(const QString &SuchStr, const QString &SprachenDatei, qint16 Index);

// The text of key SuchStr in language SprachIndex (0 English, 1 German) in
// programFolder()/Sprachen.txt as it is now. Every failure gives the empty string.
QString MeldungLaden(const QString &SuchStr, qint16 SprachIndex);

// Column 0 of key SuchStr in a text of the file format; "0" when the text is empty after
// normalisation.
QString GetInfoFromString(const QString &SuchStr, const QString &DurchsuchterStr);

// programFolder() + "/Sprachen.txt".
QString languageFilePath();

// A larger language file is refused as unreadable.
inline constexpr qint64 kMaxLanguageFileBytes = 16 * 1024 * 1024;

// The language file's text, normalised; empty optional when it is missing, unreadable, no
// regular file or larger than kMaxLanguageFileBytes. The file is read again only when its
// size or times changed (or it changed just before it was read), and decoded only when its
// bytes changed.
std::optional<QString> readLanguageFile();

// How many times the language file was decoded in this run; for tests and measurements.
int languageFileDecodes();

enum class LanguageFileStatus {
    Missing,    // no file (the window shows "Language file not found")
    Unreadable, // exists but cannot be read (a folder, a FIFO, too large): as if missing
    Empty,      // nothing left after normalisation ("Language File empty")
    Ok,
};

// The check a window runs before it applies a language.
LanguageFileStatus languageFileStatus();

enum class TextProperty { ToolTipText, Caption };

// One row of a key table: which key's text goes to which control's property.
struct LanguageKey {
    QString key;     // e.g. "[mnuDatei]"
    QString window;  // "Form1", "frmAbout" or "frmSettings"
    QString control; // the control's name; array items as "mnuLanguage(0)", "Label(4)"
    TextProperty property;
};

// The main window's table in the order it is applied; its last row is the About window's
// description. "[Start value of axis]" serves all four axis value boxes.
const std::vector<LanguageKey> &mainWindowKeys();

// The settings dialog's table in the order it is applied.
const std::vector<LanguageKey> &settingsDialogKeys();

// The one message looked up outside the two tables: the file-type association failed.
inline constexpr const char *kFileTypesNotAssociatedKey = "[File types not be associated]";

// Saving a project: nothing to save, a picture name no project can hold, the question before a
// file that is no project of ours (or a link) is replaced with its two answers, and the reason
// given when the file-size limit cut the save.
inline constexpr const char *kNothingToSaveKey = "[Nothing to save]";
inline constexpr const char *kControlCharacterKey = "[Picture name with control character]";
inline constexpr const char *kReplaceForeignKey = "[Replace file that is no project]";
inline constexpr const char *kReplaceLinkKey = "[Replace link]";
inline constexpr const char *kReplaceKey = "[cmdReplace.Caption]";
inline constexpr const char *kKeepKey = "[cmdKeep.Caption]";
inline constexpr const char *kFileTooLargeKey = "[File too large]";
// Another message looked up outside the tables: a picture too large to open, with %1 its name,
// %2 × %3 its size, %4 the megapixels and %5 the MiB a picture may take.
inline constexpr const char *kPictureTooLargeKey = "[Picture too large]";

} // namespace qm::lang

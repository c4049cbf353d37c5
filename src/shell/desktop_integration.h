#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;

// Lets the desktop open project files with the program: a desktop entry, the project file's
// MIME type and the icons below the user's data folder. Nothing is written outside it.
namespace qm::desktop {

inline constexpr const char *kMimeType = "application/x-quillmeter-project";
// PDFs open too; the entry only lists them, so another program stays their default.
inline constexpr const char *kPdfMimeType = "application/pdf";
inline constexpr const char *kEntryName = "quillmeter.desktop";
inline constexpr const char *kIconName = "quillmeter";
inline constexpr const char *kMimeIconName = "application-x-quillmeter-project";

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not an absolute path.
QString dataHome();

// The desktop's shared data folders: the absolute ones of $XDG_DATA_DIRS, or /usr/local/share
// and /usr/share when it names none.
QStringList dataDirs();

// The files below a data folder.
QString desktopEntryPath(const QString &dataHome);
QString mimePackagePath(const QString &dataHome);

// The Exec value that starts `executable` with the opened file: the path quoted when it holds
// blanks or other reserved characters, then " %f", escaped for a desktop entry.
QString execLine(const QString &executable);

// The desktop entry that starts `executable` with an opened project file.
QByteArray desktopEntry(const QString &executable);
// The shared-mime-info package that names *.qlm files as projects.
QByteArray mimePackage();

// Whether the program runs from an install whose own desktop entry and MIME type the desktop
// already finds: one of `dataDirs` holds both, and the program folder lies below the data
// folder's parent (/usr/share for /usr/lib/quillmeter).
bool installedEntryFound(const QString &programFolder, const QStringList &dataDirs);

struct Integration {
    QString executable; // the program the desktop shall start
    QString iconFolder; // holds quillmeter-<size>.png and qlm-<size>.png; missing ones are left out
    QString dataHome;
    // When set, update-mime-database and update-desktop-database (where installed) rebuild
    // the desktop's caches in the background; the owner waits for them when it goes.
    QObject *cacheRefreshOwner = nullptr;
};

enum class IntegrationResult {
    Current, // the desktop entry already starts this executable: nothing written
    Written,
    Failed, // something could not be written; the next start tries again
};

// Writes the icons, the MIME type and last the desktop entry, unless the entry already starts
// `executable` and the MIME type is there.
IntegrationResult integrate(const Integration &integration);

// Whether the start-up association failed in what the desktop uses to open project files:
// the command read back from the registry on Windows, the desktop entry and MIME type elsewhere.
bool associationFailed(bool registryCommandEmpty, IntegrationResult desktop);

} // namespace qm::desktop

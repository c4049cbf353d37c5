#pragma once

#include <QString>

class QObject;

// Lets the desktop open project files with the program: a desktop entry, the project file's
// MIME type and the icons below the user's data folder. Nothing is written outside it.
namespace qm::desktop {

inline constexpr const char *kMimeType = "application/x-quillmeter-project";
inline constexpr const char *kEntryName = "quillmeter.desktop";
inline constexpr const char *kIconName = "quillmeter";
inline constexpr const char *kMimeIconName = "application-x-quillmeter-project";

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not an absolute path.
QString dataHome();

// The files below a data folder.
QString desktopEntryPath(const QString &dataHome);
QString mimePackagePath(const QString &dataHome);

// The Exec value that starts `executable` with the opened file: the path quoted when it holds
// blanks or other reserved characters, then " %f", escaped for a desktop entry.
QString execLine(const QString &executable);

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

} // namespace qm::desktop

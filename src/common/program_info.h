#pragma once

#include <QString>

// What the program knows about itself: title, version and the folder it runs from.
namespace qm {

inline constexpr const char *kTitle = "Quillmeter";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 2;
inline constexpr int kVersionRevision = 2;

// "2.2.2"
QString versionText();

// The folder of the running executable, without a trailing separator. Tests may point it
// elsewhere with setProgramFolder.
QString programFolder();
void setProgramFolder(const QString &folder);

// Whether a program in this folder is a system install: the folder lies below /usr (as
// /usr/lib/quillmeter or /usr/local/lib/quillmeter), judged by its place alone, since root can
// write there too. installRoot, when not empty, stands for "/" of a tree laid out as the system
// would be (an unpacked package): a folder below installRoot + "/usr" counts as well.
bool isSystemInstallFolder(const QString &folder, const QString &installRoot = QString());

// Whether the running program is a system install: isSystemInstallFolder of programFolder(),
// with $QUILLMETER_INSTALL_ROOT as the install root. The variable can only add folders that
// count, never take /usr away. A system install writes nothing beside itself and does not
// register itself in the home folder; it keeps only its settings in userConfigFolder().
bool systemInstall();

// The folder for per-user configuration: $XDG_CONFIG_HOME/quillmeter or ~/.config/quillmeter.
QString userConfigFolder();

} // namespace qm

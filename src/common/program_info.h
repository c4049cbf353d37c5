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

// The folder for per-user configuration: $XDG_CONFIG_HOME/quillmeter or ~/.config/quillmeter.
QString userConfigFolder();

} // namespace qm

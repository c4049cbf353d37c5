#pragma once

#include <QString>
#include <optional>

// Settings.txt keeps the user-interface language from one run to the next: the one line
// "[Language]", TAB, the language index, CR LF.
namespace qm {

// Where Settings.txt lives: in userConfigFolder() for a system install (systemInstall()) or
// when the program folder cannot be written, else beside the executable.
QString settingsFilePath();

// Whether the program may keep its files beside the executable: the folder, or a Settings.txt
// already there, can be written.
bool programFolderWritable();

// Tests decide whether the program folder counts as writable; std::nullopt asks the file
// system again.
void overrideProgramFolderWritable(std::optional<bool> writable);

// Reads the language index into Module1::gSprachIndex (0 when the file or entry is missing or
// unreadable; no regular file counts as unreadable, and of a larger file only the first 64 KiB
// are read) and writes the file anew when it is missing or has no language entry.
void SettingsLaden();

// Writes Module1::gSprachIndex as the whole file; false when it could not, and then the old
// file stays as it was. The program ignores the failure.
bool SettingsSpeichern();

} // namespace qm

#include "storage/settings_file.h"

#include "common/ansi_codec.h"
#include "common/file_helpers.h"
#include "common/module1.h"
#include "common/numbers.h"
#include "common/program_info.h"
#include "lang/language_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {
namespace {

const QString kFileName = QStringLiteral("/Settings.txt");
const QString kLanguageKey = QStringLiteral("[Language]");
// The file holds one short line; only this much of it is read.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

std::optional<bool> &writableOverride() {
    static std::optional<bool> writable;
    return writable;
}

bool folderWritable(const QString &folder) {
    if (writableOverride())
        return *writableOverride();
    const QFileInfo existing(folder + kFileName);
    if (existing.isFile() && existing.isWritable())
        return true;
    const QFileInfo dir(folder);
    return dir.isDir() && dir.isWritable();
}

// The file's text: at most its first kMaxSettingsBytes, so an overgrown file still gives the
// entry on its first line. Empty when it is no regular file (a FIFO would block, a device never
// end) or cannot be read.
std::optional<QString> readSettingsText(const QString &path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxSettingsBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ansi::decode(bytes);
}

} // namespace

bool programFolderWritable() {
    return folderWritable(programFolder());
}

void overrideProgramFolderWritable(std::optional<bool> writable) {
    writableOverride() = writable;
}

QString settingsFilePath() {
    if (!systemInstall() && programFolderWritable())
        return programFolder() + kFileName;
    return userConfigFolder() + kFileName;
}

void SettingsLaden() {
    Module1::gSprachIndex = 0;
    const QString path = settingsFilePath();
    if (!Module1::DateiExistiert(path)) {
        SettingsSpeichern();
        return;
    }
    // A file that cannot be read (also no regular file) keeps language 0 and is left as it is.
    const std::optional<QString> raw = readSettingsText(path);
    if (!raw)
        return;
    const QString text = lang::normaliseLanguageText(*raw);
    if (text.isEmpty())
        return;

    const QString value = lang::SprachenDatenHolen(kLanguageKey, text, 0);
    if (value.isEmpty()) {
        SettingsSpeichern();
        return;
    }
    // Not checked against the offered languages: applying the index deals with that.
    if (const std::optional<qint32> index = toWholeNumber(readLeadingNumber(value)))
        Module1::gSprachIndex = *index;
}

bool SettingsSpeichern() {
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Module1::DateiSchreiben(kLanguageKey + QLatin1Char('\t') +
                                       QString::number(Module1::gSprachIndex) +
                                       QStringLiteral("\r\n"),
                                   path);
}

} // namespace qm

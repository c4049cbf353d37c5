#include "common/program_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qm {
namespace {
QString &folderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString programFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Started through a link (an installed program), the real executable's folder counts.
    const QString exe = QCoreApplication::applicationFilePath();
    if (!exe.isEmpty())
        return QFileInfo(exe).canonicalPath();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder) {
    folderOverride() = folder;
}

namespace {

// Whether path is base or lies below it; both cleaned, absolute paths.
bool liesBelow(const QString &path, const QString &base) {
    if (base == QLatin1String("/"))
        return true;
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

// The path with links resolved as far as it exists, so "/usr" reached through a link counts.
QString resolved(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QDir(path).absolutePath() : canonical);
}

} // namespace

bool isSystemInstallFolder(const QString &folder, const QString &installRoot) {
    if (folder.isEmpty())
        return false;
    const QString place = resolved(folder);
    if (liesBelow(place, QStringLiteral("/usr")))
        return true;
    if (installRoot.isEmpty() || !QDir::isAbsolutePath(installRoot))
        return false;
    return liesBelow(place, QDir::cleanPath(resolved(installRoot) + QStringLiteral("/usr")));
}

bool systemInstall() {
    return isSystemInstallFolder(programFolder(), qEnvironmentVariable("QUILLMETER_INSTALL_ROOT"));
}

QString userConfigFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillmeter");
}

} // namespace qm

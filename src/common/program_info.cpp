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

QString userConfigFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillmeter");
}

} // namespace qm

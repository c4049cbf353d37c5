#include "shell/start_association.h"

#include "common/program_info.h"
#include "shell/desktop_integration.h"
#include "shell/mod_registry.h"
#include "shell/registry_store.h"
#include "storage/settings_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <variant>

namespace qm {
namespace {

const QString kCommandKey = QStringLiteral("qlmfile\\shell\\open\\command");

QString registeredCommand() {
    const modRegistry::RegData value = modRegistry::regGetValue(
        RegistryRoot::ClassesRoot, kCommandKey, QString(), RegistryType::String, QString());
    const QString *text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

} // namespace

bool associateProjectFiles(QObject *cacheRefreshOwner) {
    // A system install brings its own desktop entry and MIME type; the home folder stays as it is.
    if (systemInstall())
        return true;
    const QString folder = programFolder();
    // The executable's name on Linux; the comparison stays exact, letter case included.
    const QString program = folder + QStringLiteral("/quillmeter");
    const QString parameter = QStringLiteral("%1");

    bool registryEmpty = false;
    if (registeredCommand() != program + QLatin1Char(' ') + parameter) {
        modRegistry::regRegisterFileType(QStringLiteral("qlm"), program, parameter,
                                         folder + QStringLiteral("/Icons/qlm.ico"));
        // Registry writes report nothing; only the value read back tells.
        registryEmpty = registeredCommand().isEmpty();
    }

    desktop::IntegrationResult result = desktop::IntegrationResult::Current;
    if (programFolderWritable() || !desktop::installedEntryFound(folder, desktop::dataDirs())) {
        // The desktop opens project files through its own entry, pointing at the real executable.
        result = desktop::integrate(
            {folder + QLatin1Char('/') +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
             folder + QStringLiteral("/Icons"), desktop::dataHome(), cacheRefreshOwner});
    }
    return !desktop::associationFailed(registryEmpty, result);
}

} // namespace qm

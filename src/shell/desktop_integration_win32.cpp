// On Windows the registry association is all the shell needs; there is no desktop entry.
#include "shell/desktop_integration.h"

namespace qm::desktop {

QString dataHome() {
    return QString();
}

QStringList dataDirs() {
    return {};
}

bool installedEntryFound(const QString &, const QStringList &) {
    return false;
}

IntegrationResult integrate(const Integration &) {
    return IntegrationResult::Current;
}

bool associationFailed(bool registryCommandEmpty, IntegrationResult) {
    return registryCommandEmpty;
}

} // namespace qm::desktop

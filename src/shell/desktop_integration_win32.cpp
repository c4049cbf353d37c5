// On Windows the registry association is all the shell needs; there is no desktop entry.
#include "shell/desktop_integration.h"

namespace qm::desktop {

QString dataHome() {
    return QString();
}

IntegrationResult integrate(const Integration &) {
    return IntegrationResult::Current;
}

} // namespace qm::desktop

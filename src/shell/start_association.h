#pragma once

class QObject;

namespace qm {

// Ties project files to the program at each start. The registry command is written unless it
// already names this program (outside Windows into the program's own store, which the
// association dialog shares). Outside Windows the desktop entry, MIME type and icons go into
// the user's data folder, unless the program runs from a system install whose own desktop entry
// and MIME type the desktop already finds; then nothing is written there.
// Returns false when what the desktop uses to open project files could not be written; the
// next start tries again. `cacheRefreshOwner` keeps the desktop's cache tools running.
bool associateProjectFiles(QObject *cacheRefreshOwner);

} // namespace qm

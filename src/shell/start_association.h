#pragma once

class QObject;

namespace qm {

// Ties project files to the program at each start. A system install (systemInstall()) writes
// nothing: its package brings the desktop entry and MIME type. Otherwise the registry command
// is written unless it already names this program (outside Windows into the program's own
// store, which the association dialog shares), and outside Windows the desktop entry, MIME
// type and icons go into the user's data folder, unless the program folder cannot be written
// and the desktop already finds the install's own desktop entry and MIME type.
// Returns false when what the desktop uses to open project files could not be written; the
// next start tries again. `cacheRefreshOwner` keeps the desktop's cache tools running.
bool associateProjectFiles(QObject *cacheRefreshOwner);

} // namespace qm

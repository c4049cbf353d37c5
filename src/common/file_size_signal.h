#pragma once

namespace qm {

// Makes a write beyond the file-size limit (ulimit -f) fail with EFBIG, as a full disk fails,
// instead of ending the process by SIGXFSZ: the writers' own checks then say what was lost.
// Called once at start by each program.
void ignoreFileSizeSignal();

} // namespace qm

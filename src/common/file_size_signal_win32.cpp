#include "common/file_size_signal.h"

namespace qm {

// Windows has no file-size signal: a write over a quota simply fails.
void ignoreFileSizeSignal() {}

} // namespace qm

/*
 * Ignores SIGXFSZ, so a write beyond the file-size limit fails with EFBIG instead.
 */
#include "common/file_size_signal.h"

#include <csignal>

namespace qm {

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace qm

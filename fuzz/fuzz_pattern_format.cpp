// qm::formatWithPattern: a number on the first line, the pattern after it.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::patternFormat, data, size);
}

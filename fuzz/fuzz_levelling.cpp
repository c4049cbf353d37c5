// findLevel, snapToLine and a turned region on a small picture made from the input.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::levelling, data, size);
}

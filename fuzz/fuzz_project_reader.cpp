// qm::readProject on the input bytes, and the same project written and read again.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::projectReader, data, size);
}

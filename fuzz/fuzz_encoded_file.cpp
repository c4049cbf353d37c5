// CEncodedFile: Load the input, Save it elsewhere, Load that again.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::encodedFile, data, size);
}

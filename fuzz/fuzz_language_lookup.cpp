// Language file lookups: a key on the first line, the file's text after it.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::languageLookup, data, size);
}

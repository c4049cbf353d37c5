// modRegistry reads and writes with the input as the registry store file.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::registryStore, data, size);
}

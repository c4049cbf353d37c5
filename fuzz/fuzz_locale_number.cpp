// qm::numberFromLocaleText on the input as UTF-8, under "." and ",".
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::localeNumber, data, size);
}

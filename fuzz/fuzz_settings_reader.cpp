// qm::SettingsLaden with the input as Settings.txt.
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::settingsReader, data, size);
}

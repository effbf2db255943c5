// libFuzzer harness: disk image bytes through the format check, the working copy, the directory
// of every level, the free-sector count, the directory report (in one order) and the disk check.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::listImage({data, size});
    return 0;
}

// libFuzzer harness: disk image bytes through the disk writer's changing operations.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::editImage({data, size});
    return 0;
}

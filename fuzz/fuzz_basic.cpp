// libFuzzer harness: Atari file bytes through the Atari BASIC listing.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::listBasic({data, size});
    return 0;
}

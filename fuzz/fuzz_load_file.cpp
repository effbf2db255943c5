// libFuzzer harness: Atari file bytes through the segment list and the hex dump or disassembly,
// with one of several start-address answers.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::viewLoadFile({data, size});
    return 0;
}

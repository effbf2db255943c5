// libFuzzer harness: disk image bytes; every listed file of every level shown as text and read
// as the copy and extract commands read it.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::readImageFiles({data, size});
    return 0;
}

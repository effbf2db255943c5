// libFuzzer harness: disk image bytes; every listed file of every level shown as text and read
// as the copy, get and extract commands read it, with the host names extract gives them.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::readImageFiles({data, size});
    return 0;
}

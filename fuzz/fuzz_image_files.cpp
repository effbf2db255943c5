// libFuzzer harness: disk image bytes; one listed file shown as text and read as the copy and
// get commands read it, every file read as extract reads them, with the host names it gives.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::readImageFiles({data, size});
    return 0;
}

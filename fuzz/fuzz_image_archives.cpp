// libFuzzer harness: archives of disk images (zip, 7z, tar, ...) listed and their images read
// within the caps, nested archives one level deep, ATX and PRO images decoded.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::readArchive({data, size});
    return 0;
}

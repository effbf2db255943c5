// libFuzzer harness: packed images (gzip, bzip2, xz, DiskComm) unpacked within the limit, read
// for what they hold, and the disk identified: file system, boot header, loader and its program.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::readContainer({data, size});
    return 0;
}

// libFuzzer harness: korvel.cfg bytes through the configuration reader, start-up and a round trip
// through the writer.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::readConfig({data, size});
    return 0;
}

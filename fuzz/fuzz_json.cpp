// libFuzzer harness: byte strings (cut at NUL) as paths and names through korvel-cli's JSON
// writer, parsed back and compared.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::writeJson({data, size});
    return 0;
}

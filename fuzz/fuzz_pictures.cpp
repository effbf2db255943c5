// libFuzzer harness: Atari file bytes through one of the four picture decoders or of the two
// character-set views.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    korvel::fuzz::drawPictures({data, size});
    return 0;
}

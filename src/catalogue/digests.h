#pragma once
// CRC32 (zlib), MD5 and SHA-1 (Nettle) of a byte string, as lower-case hex.
#include <cstdint>
#include <span>
#include <string>

#include "catalogue/image_record.h"

namespace korvel::catalogue {

// All three digests of `bytes`.
Digests digestsOf(std::span<const uint8_t> bytes);
// SHA-1 and CRC32 only (the digests the catalogue keeps for each Atari file).
Digests fileDigestsOf(std::span<const uint8_t> bytes);

}  // namespace korvel::catalogue

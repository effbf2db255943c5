#pragma once
// A plain ATR image from sector records held in memory (the working copy of any container).
#include <cstdint>
#include <span>
#include <vector>

namespace korvel::disk::inline containers {

// The ATR file of `count` sectors of `sectorSize` bytes, taken from `records` (sector N at
// (N-1) * sectorSize; a 256-byte disk's sectors 1-3 in the first half of theirs and stored
// with 128 bytes, as ATR images keep them). Empty when `records` is too short.
std::vector<uint8_t> plainAtr(int32_t sectorSize, int32_t count, std::span<const uint8_t> records);

}  // namespace korvel::disk::inline containers

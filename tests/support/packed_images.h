#pragma once
// Packed images for tests, made by the real libraries (zlib, libbz2, liblzma) and a DiskComm
// writer that uses every sector type where it is the shortest.
#include <cstdint>
#include <span>
#include <vector>

namespace korvel::test {

std::vector<uint8_t> gzipBytes(std::span<const uint8_t> data);
std::vector<uint8_t> bzip2Bytes(std::span<const uint8_t> data);
std::vector<uint8_t> xzBytes(std::span<const uint8_t> data);

// A DiskComm archive of `count` sectors of `sectorSize` bytes (720 x 128, 720 x 256 or
// 1040 x 128), sector N at (N-1) * sectorSize of `records` (sectors 1-3 of a 256-byte disk in
// the first 128 bytes of theirs). Zero sectors are left out; `passes` splits the sectors into
// that many passes.
std::vector<uint8_t> dcmBytes(int32_t sectorSize, int32_t count, std::span<const uint8_t> records,
                              int passes = 1);

}  // namespace korvel::test

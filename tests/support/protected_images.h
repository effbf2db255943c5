#pragma once
// ATX and PRO images of protected disks for tests, written from a plain disk's sectors with the
// protection a test asks for: sectors left out, recorded twice, or flagged bad or weak.
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace korvel::test {

struct DiskProtection {
    std::set<int32_t> missing;  // no copy at all
    std::map<int32_t, std::vector<uint8_t>>
        duplicate;               // a second copy after the first, these bytes
    std::set<int32_t> crcError;  // the only copy flagged with a CRC error
    std::set<int32_t> weak;      // the only copy with weak bits
};

// An ATX image of `count` sectors of `sectorSize` bytes (720 x 128 single, 1040 x 128 enhanced,
// 720 x 256 double density), sector N at (N-1) * sectorSize of `records`.
std::vector<uint8_t> atxBytes(int32_t sectorSize, int32_t count, std::span<const uint8_t> records,
                              const DiskProtection& protection = {});

// A PRO image of 720 x 128 sectors (1040 x 128 for an enhanced disk); a missing sector is a
// record whose drive status says "record not found", a duplicate an extra record after them.
std::vector<uint8_t> proBytes(int32_t count, std::span<const uint8_t> records,
                              const DiskProtection& protection = {});

// The sectors of a plain ATR file: its header dropped, sectors 1-3 of a double-density image
// padded to full records.
std::vector<uint8_t> atrRecords(std::span<const uint8_t> atr, int32_t& sectorSize, int32_t& count);

}  // namespace korvel::test

// Reading the VTOC's free-sector bitmap (layouts described in vtoc_bitmap.h).
#include "disk/dos2/vtoc_bitmap.h"

#include <algorithm>
#include <bit>

#include "disk/dos2/dos_volume.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr uint8_t DOS2_CODE = 2;             // VTOC byte 0 of DOS 2.0, 2.5 and MyDOS
constexpr std::size_t BITMAP_AT = 10;        // first bitmap byte in sector 360
constexpr int32_t ED_SECTORS = 1040;         // enhanced density
constexpr int32_t ED_USABLE = 1010;          // DOS 2.5's total (bytes 1-2) on such a disk
constexpr int32_t DOS2_USABLE = 707;         // DOS 2's total of a 720-sector bitmap
constexpr int32_t DOS2_LAST = 720;           // last sector of that bitmap
constexpr std::size_t MIRROR_FROM = 16;      // sector 360's bytes 16-99 repeat in VTOC2 0-83
constexpr int32_t VTOC1_LAST = 719;          // last sector described by sector 360 under DOS 2.5
constexpr std::size_t VTOC2_BITMAP_AT = 84;  // VTOC2 byte of sector 720
constexpr int32_t VTOC2_LAST = 1023;
constexpr std::size_t VTOC2_COUNT_AT = 122;

uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}

// Copies the bits of sectors first..last from `bytes` (bit 7 of bytes[0] is sector `first`).
void takeBits(std::vector<bool>& free, std::span<const uint8_t> bytes, int32_t first,
              int32_t last) {
    for (int32_t s = first; s <= last; ++s) {
        const auto bit = static_cast<std::size_t>(s - first);
        free[static_cast<std::size_t>(s)] = (bytes[bit / 8] >> (7 - bit % 8)) & 1;
    }
}

bool readEnhanced(const AtariDisk& disk, std::span<const uint8_t> vtoc, VtocBitmap& map) {
    auto vtoc2 = disk.sector(VTOC2_SECTOR);
    if (vtoc2.size() < VTOC2_COUNT_AT + 2) return false;
    map.lastSector = VTOC2_LAST;
    map.free.assign(static_cast<std::size_t>(VTOC2_LAST) + 1, false);
    takeBits(map.free, vtoc.subspan(BITMAP_AT), 0, VTOC1_LAST);
    takeBits(map.free, vtoc2.subspan(VTOC2_BITMAP_AT), VTOC1_LAST + 1, VTOC2_LAST);
    map.hasVtoc2 = true;
    map.spareSector = VTOC1_LAST + 1;
    map.freeCount2 = word(vtoc2, VTOC2_COUNT_AT);
    return true;
}

// Code 2 and 707 usable sectors on a 1040 x 128 disk, no more of them free than that.
bool isFirst720Vtoc(const AtariDisk& disk, std::span<const uint8_t> vtoc) {
    return vtoc.size() == 128 && vtoc[0] == DOS2_CODE && disk.SEK_MAX == ED_SECTORS &&
           disk.SEK_LN == 128 && word(vtoc, 1) == DOS2_USABLE && word(vtoc, 3) <= DOS2_USABLE;
}

// DOS 2's bitmap of sectors 0-720 on an enhanced-density medium; DOS 2.5's second VTOC
// beside it, when there, holds the system's sector 1024 and its count.
bool readFirst720(const AtariDisk& disk, std::span<const uint8_t> vtoc, VtocBitmap& map) {
    map.lastSector = DOS2_LAST;
    map.spareSector = DOS2_LAST;
    map.free.assign(static_cast<std::size_t>(DOS2_LAST) + 1, false);
    takeBits(map.free, vtoc.subspan(BITMAP_AT), 0, DOS2_LAST);
    const auto vtoc2 = disk.sector(VTOC2_SECTOR);
    if (isSecondVtoc(vtoc, vtoc2)) {
        map.hasVtoc2 = true;
        map.freeCount2 = word(vtoc2, VTOC2_COUNT_AT);
    }
    return true;
}

bool readSingle(const AtariDisk& disk, std::span<const uint8_t> vtoc, VtocBitmap& map) {
    const auto bits = static_cast<int64_t>(vtoc.size() - BITMAP_AT) * 8;
    if (int64_t{disk.SEK_MAX} + 1 > bits) return false;
    map.lastSector = disk.SEK_MAX;
    map.spareSector = disk.SEK_MAX;
    map.free.assign(static_cast<std::size_t>(disk.SEK_MAX) + 1, false);
    takeBits(map.free, vtoc.subspan(BITMAP_AT), 0, disk.SEK_MAX);
    return true;
}

bool readMyDos(const AtariDisk& disk, std::span<const uint8_t> vtoc, VtocBitmap& map) {
    const auto len = static_cast<int32_t>(vtoc.size());
    const int32_t sectors = mydosVtocSectors(len, disk.SEK_MAX);
    // Boot sectors, the root directory and the VTOC are all MyDOS keeps from files.
    if (word(vtoc, 1) != disk.SEK_MAX - 3 - 8 - sectors) return false;
    if (VTOC_SECTOR - sectors + 1 < 1) return false;
    map.lastSector = disk.SEK_MAX;
    map.free.assign(static_cast<std::size_t>(disk.SEK_MAX) + 1, false);
    const int32_t first = len - static_cast<int32_t>(BITMAP_AT);
    takeBits(map.free, vtoc.subspan(BITMAP_AT), 0, std::min(first * 8 - 1, disk.SEK_MAX));
    for (int32_t k = 1; k < sectors; ++k) {
        const auto more = disk.sector(VTOC_SECTOR - k);
        const int32_t from = (first + (k - 1) * len) * 8;
        if (more.empty()) return false;
        takeBits(map.free, more, from, std::min(from + len * 8 - 1, disk.SEK_MAX));
    }
    map.vtocSectors = sectors;
    return true;
}

}  // namespace

bool isEnhancedVtoc(std::span<const uint8_t> vtoc, int32_t sectorCount) {
    return vtoc.size() == 128 && vtoc[0] == DOS2_CODE && sectorCount == ED_SECTORS &&
           word(vtoc, 1) == ED_USABLE;
}

bool isSecondVtoc(std::span<const uint8_t> vtoc, std::span<const uint8_t> vtoc2) {
    if (vtoc.size() < 128 || vtoc2.size() < 128) return false;
    const auto mirrored = vtoc.subspan(MIRROR_FROM, VTOC2_BITMAP_AT);
    if (!std::equal(mirrored.begin(), mirrored.end(), vtoc2.begin())) return false;
    int32_t free = 0;
    for (std::size_t i = VTOC2_BITMAP_AT; i < VTOC2_COUNT_AT; ++i) free += std::popcount(vtoc2[i]);
    return free == word(vtoc2, VTOC2_COUNT_AT);
}

int32_t VtocBitmap::countFree(int32_t from, int32_t to) const {
    int32_t n = 0;
    for (int32_t s = std::max(from, 0); s <= std::min(to, lastSector); ++s)
        n += free[static_cast<std::size_t>(s)] ? 1 : 0;
    return n;
}

VtocBitmap readVtocBitmap(const AtariDisk& disk) {
    VtocBitmap map;
    auto vtoc = disk.sector(VTOC_SECTOR);
    if (vtoc.empty()) return map;
    map.dosCode = vtoc[0];
    map.freeCount = word(vtoc, 3);
    if (map.dosCode < DOS2_CODE) return map;
    if (isEnhancedVtoc(vtoc, disk.SEK_MAX))
        map.known = readEnhanced(disk, vtoc, map);
    else if (isFirst720Vtoc(disk, vtoc))
        map.known = readFirst720(disk, vtoc, map);
    else if (map.dosCode == DOS2_CODE && readSingle(disk, vtoc, map))
        map.known = true;
    else
        map.known = readMyDos(disk, vtoc, map);
    return map;
}

}  // namespace korvel::disk::inline dos2

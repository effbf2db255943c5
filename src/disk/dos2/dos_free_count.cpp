// The free-sector figure DOS reports (see dos_free_count.h).
#include "disk/dos2/dos_free_count.h"

#include "disk/dos2/vtoc_bitmap.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr std::size_t COUNT_AT = 3;          // VTOC bytes 3-4
constexpr std::size_t VTOC2_COUNT_AT = 122;  // VTOC2 bytes 122-123

// Low byte first: bytes 195 and 2 give 195 + 256 * 2 = 707. The caller must have checked that at +
// 1 lies inside the span.
int32_t word(std::span<const uint8_t> b, std::size_t at) {
    return b[at] + 256 * b[at + 1];
}

}  // namespace

int32_t dosFreeSectors(std::span<const uint8_t> vtoc, std::span<const uint8_t> vtoc2,
                       int32_t sectorCount) {
    // Bytes 3 and 4 need a span of at least 5; -1 keeps an unreadable VTOC apart from a full
    // disk's 0.
    if (vtoc.size() < COUNT_AT + 2) return -1;
    const int32_t free = word(vtoc, COUNT_AT);
    // A missing or short second VTOC is no error: the first count then stands alone.
    if (!isEnhancedVtoc(vtoc, sectorCount) || vtoc2.size() < VTOC2_COUNT_AT + 2) return free;
    return free + word(vtoc2, VTOC2_COUNT_AT);
}

int32_t dosFreeSectors(const AtariDisk& disk) {
    if (disk.SPARTA) return -1;
    return dosFreeSectors(disk.sector(VTOC_SECTOR), disk.sector(VTOC2_SECTOR), disk.SEK_MAX);
}

int32_t dosFreeSectors(const DiskImage& image) {
    return dosFreeSectors(image.sector(VTOC_SECTOR), image.sector(VTOC2_SECTOR), image.sectorCount);
}

}  // namespace korvel::disk::inline dos2

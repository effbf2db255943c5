#pragma once
// The free-sector bitmap of the volume table of contents (VTOC), in the layouts whose meaning is
// certain:
//   - DOS 2.0 / MyDOS with the whole bitmap in sector 360: DOS code 2 in byte 0, the free count
//     in bytes 3-4, one bit per sector from byte 10 on (bit 7 of byte 10 is sector 0; a set bit
//     means free). This covers up to 943 sectors of 128 bytes and 1967 of 256 bytes.
//   - DOS 2.5 enhanced density (1040 sectors of 128 bytes, 1010 usable): sector 360 as above
//     for sectors 0-719; VTOC2 at sector 1024 holds sectors 720-1023 in bytes 84-121 and their
//     free count in bytes 122-123 (bytes 0-83 repeat sectors 48-719).
//   - DOS 2 on an enhanced-density medium (1040 sectors of 128 bytes, code 2, total 707):
//     sector 360 maps sectors 0-720 as on a 720-sector disk; the rest lie past what DOS 2
//     uses. DOS 2.5 keeps its second VTOC in sector 1024 even so (its upper bitmap empty).
//   - MyDOS on larger disks: the bitmap of sectors 0..SEK_MAX runs on from sector 360 through
//     whole sectors 359, 358, ...; byte 0 is the code MyDOS writes for the disk's size and bytes
//     1-2 hold SEK_MAX minus the boot sectors, the directory and the VTOC sectors (see
//     mydosVtocSectors in dos_volume.h: the total tells the layout from a damaged DOS 2 VTOC).
// Other layouts are not read; `known` is false then.
#include <cstdint>
#include <span>
#include <vector>

#include "disk/atari_disk.h"

namespace korvel::disk::inline dos2 {

inline constexpr int32_t VTOC2_SECTOR = 1024;  // DOS 2.5: second VTOC of an enhanced-density disk

struct VtocBitmap {
    bool known = false;
    uint8_t dosCode = 0;      // byte 0 of sector 360
    int32_t lastSector = 0;   // highest sector the bitmap describes
    std::vector<bool> free;   // index = sector number, 0..lastSector
    bool hasVtoc2 = false;    // DOS 2.5 enhanced density
    int32_t freeCount = 0;    // sector 360 bytes 3-4
    int32_t freeCount2 = 0;   // VTOC2 bytes 122-123 (hasVtoc2 only)
    int32_t vtocSectors = 1;  // sector 360 and the ones below it that hold the bitmap (MyDOS)
    // The sector DOS 2 never allocates although the bitmap describes it: the last sector of
    // the disk (chains end at a number below the sector count), or sector 720 under DOS 2.5,
    // which keeps it out of use for DOS 2.0. DOS may leave it marked in use or free.
    int32_t spareSector = 0;

    // Free bits among sectors `from`..`to` (clamped to the bitmap).
    int32_t countFree(int32_t from, int32_t to) const;
};

// True when sector 360 is DOS 2.5's on an enhanced-density disk (1040 x 128, code 2, total
// 1010): sector 1024 then maps and counts sectors 720-1023.
bool isEnhancedVtoc(std::span<const uint8_t> vtoc, int32_t sectorCount);

// True when `vtoc2` (sector 1024) is DOS 2.5's second VTOC beside `vtoc` (sector 360): bytes
// 0-83 repeat sector 360's bytes 16-99 (the bitmap of sectors 48-719), bytes 122-123 count the
// free bits of bytes 84-121 (sectors 720-1023).
bool isSecondVtoc(std::span<const uint8_t> vtoc, std::span<const uint8_t> vtoc2);

// Reads the VTOC of the open disk; `known` false when its layout is not one of the above or
// sector 360 cannot be read.
VtocBitmap readVtocBitmap(const AtariDisk& disk);

}  // namespace korvel::disk::inline dos2

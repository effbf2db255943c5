#pragma once
// The DOS layouts the writer knows and the free-sector map (VTOC) of each, as those DOSes
// write them:
//   - DOS 2.0S / 2.0D: 720 sectors of 128 or 256 bytes; VTOC sector 360 (code 2, total 707,
//     free count, bitmap of sectors 0-719 from byte 10); sector 720 is never used.
//   - DOS 2.5 enhanced density: 1040 x 128; sector 360 as above for sectors 0-719 (total
//     1010, free count of those sectors only), sector 1024 (VTOC2) repeats sectors 48-719 in
//     bytes 0-83, maps 720-1023 in bytes 84-121 and counts their free ones at bytes 122-123;
//     sectors 720 and 1024-1040 are never used.
//   - MyDOS: any size up to 65535 sectors; the bitmap of sectors 0..count runs from byte 10 of
//     sector 360 on through whole sectors 359, 358, ... (see mydosVtocSectors and mydosVtocCode
//     for how many and the code byte); total = count - 3 boot - 8 directory - VTOC sectors. On
//     disks over 1023 sectors files link with whole sector numbers (flag 0x46).
#include <cstdint>
#include <optional>
#include <vector>

#include "disk/image/disk_image.h"

namespace korvel::disk::inline dos2 {

enum class DosKind { Dos2, Dos25, MyDos };

struct DosLayout {
    DosKind kind = DosKind::Dos2;
    int32_t sectorSize = 128;
    int32_t sectorCount = 720;
    int32_t vtocSectors = 1;  // 360 and the ones below it (MyDOS)
    bool wholeLinks = false;  // link bytes hold whole sector numbers, no file number

    // Sectors files and directories may be given.
    int32_t usableSectors() const;
    // True for a sector DOS may allocate (not boot, VTOC, root directory or a never-used one).
    bool allocatable(int32_t s) const;
    // Highest sector the bitmap describes.
    int32_t lastMapped() const;
    // VTOC byte 0.
    uint8_t vtocCode() const;
};

// MyDOS: the VTOC sectors of a disk of `sectorCount` sectors, 1 + (count + 80) / (bits in a
// sector), integer division: byte 10 of sector 360 on, then whole sectors, must map sectors
// 0..count. On 128-byte sectors MyDOS takes them in pairs (the number is rounded up to even).
int32_t mydosVtocSectors(int32_t sectorSize, int32_t sectorCount);
// MyDOS: VTOC byte 0 for that disk: 2 while one VTOC sector of 128 bytes does, or the disk has
// fewer than 1024 sectors of 256 bytes; else 2 + VTOC sectors / 2 (128 bytes) or 2 + VTOC
// sectors (256 bytes). Listers take the code to tell the VTOC's size and the link format.
uint8_t mydosVtocCode(int32_t sectorSize, int32_t sectorCount);

// The layout `kind` has on this geometry; nullopt when that DOS cannot format such a disk.
std::optional<DosLayout> layoutFor(DosKind kind, int32_t sectorSize, int32_t sectorCount);

// The DOS that wrote the image, told from its VTOC; nullopt when not certain (an unformatted
// disk, a SpartaDOS disk, counts no DOS writes).
std::optional<DosKind> detectDos(const DiskImage& image);

// The free-sector map: one flag per sector 0..lastMapped (true = free).
class AllocationMap {
public:
    AllocationMap() = default;
    // A fresh disk: every allocatable sector free.
    static AllocationMap blank(const DosLayout& layout);
    // As recorded in the image's VTOC sectors.
    static AllocationMap read(const DiskImage& image, const DosLayout& layout);

    bool isFree(int32_t s) const;
    // Marks the sector; the free counts move with it, as DOS moves them when it takes or
    // frees a sector (a count that was wrong stays as wrong as it was).
    void setFree(int32_t s, bool free);
    // Free allocatable sectors.
    int32_t freeCount() const;
    // The free counts set from the bitmap, as repair makes them.
    void recount();
    // Bitmap, counts (and VTOC2) into the image; other VTOC bytes are kept. `withTotal` also
    // writes byte 0 and the total (a new disk). After the first write only the bits changed
    // since are written (a 65535-sector bitmap is not rewritten for each file).
    void write(DiskImage& image, bool withTotal);

private:
    DosLayout layout_;
    std::vector<bool> free_;
    std::vector<int32_t> changed_;  // sectors whose bit changed since the last write
    bool written_ = false;          // the whole bitmap was written once
    int32_t count1_ = 0;            // VTOC bytes 3-4
    int32_t count2_ = 0;            // DOS 2.5: VTOC2 bytes 122-123 (sectors 721-1023)

    // The count sector s is counted in: 1, 2, or 0 for none (DOS 2.5's sector 720).
    int32_t countOf(int32_t s) const;
    // Sector s's bit into the bitmap (and DOS 2.5's VTOC2).
    void writeBit(DiskImage& image, int32_t s) const;
    void writeAll(DiskImage& image) const;
};

}  // namespace korvel::disk::inline dos2

// The DOS 2 / 2.5 / MyDOS layouts and the VTOC bitmap the writer keeps (see dos_volume.h).
#include "disk/dos2/dos_volume.h"

#include <algorithm>

#include "disk/disk_internal.h"
#include "disk/dos2/vtoc_bitmap.h"

namespace korvel::disk::inline dos2 {

namespace {

// Decides which sectors DOS 2, DOS 2.5 or MyDOS may give to files on a disk of a given geometry,
// and keeps a free flag for each mapped sector between reading and writing the VTOC. layoutFor
// checks the geometry and fills a DosLayout, whose allocatable() and lastMapped() then drive the
// totals, detectDos and the AllocationMap. A map starts from blank() or read(), is changed through
// setFree(), and reaches the image only in write(). The flags and the stored free counts are
// separate state: setFree() moves them in step, recount() derives the counts again from the flags.
constexpr int32_t ROOT_LAST = 368;
constexpr int32_t BOOT_SECTORS = 3;
constexpr int32_t DOS2_SECTORS = 720;  // DOS 2.0S and 2.0D
constexpr int32_t ED_SECTORS = 1040;
constexpr int32_t ED_LAST = 1023;            // DOS 2.5 uses nothing above it
constexpr int32_t FILE_NUMBER_LIMIT = 1023;  // highest sector ten link bits can name
constexpr int32_t MAX_SECTORS = 65535;
constexpr std::size_t BITMAP_AT = 10;
constexpr int32_t VTOC1_LAST = 719;
constexpr int32_t VTOC2_MIRROR_FIRST = 48;  // VTOC2 bytes 0-83 repeat sectors 48-719
constexpr std::size_t VTOC2_OWN_AT = 84;    // VTOC2 byte of sector 720
constexpr std::size_t VTOC2_COUNT_AT = 122;
constexpr uint8_t DOS2_CODE = 2;

uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}

void putWord(std::span<uint8_t> b, std::size_t at, int32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Where bitmap byte `i` lies: the sector and the offset in it.
std::pair<int32_t, std::size_t> bitmapByte(const DosLayout& layout, int32_t i) {
    // Sector 360 has room for sectorSize - 10 bitmap bytes, 118 on 128-byte sectors, so bitmap
    // byte 118 (disk sectors 944-951) is byte 0 of sector 359. The sectors below 360 hold bitmap
    // from their first byte.
    const int32_t first = layout.sectorSize - static_cast<int32_t>(BITMAP_AT);
    if (i < first) return {VTOC, BITMAP_AT + static_cast<std::size_t>(i)};
    const int32_t rest = i - first;
    return {VTOC - 1 - rest / layout.sectorSize,
            static_cast<std::size_t>(rest % layout.sectorSize)};
}

bool bitOf(std::span<const uint8_t> bytes, std::size_t at, int32_t bit) {
    return (bytes[at] >> (7 - bit)) & 1;
}

// Bit 0 is the high bit, as in bitOf: sector 3 has mask 0x10 in its byte. The other seven bits are
// kept.
void setBit(std::span<uint8_t> bytes, std::size_t at, int32_t bit, bool on) {
    const auto mask = static_cast<uint8_t>(0x80 >> bit);
    bytes[at] = static_cast<uint8_t>(on ? bytes[at] | mask : bytes[at] & ~mask);
}

}  // namespace

int32_t DosLayout::usableSectors() const {
    int32_t n = 0;
    // Counting through allocatable() keeps the total and the map in agreement. For DOS 2 it is 719
    // mapped sectors less 3 boot, 8 directory and 1 VTOC sector: 707.
    for (int32_t s = 1; s <= lastMapped(); ++s) n += allocatable(s) ? 1 : 0;
    return n;
}

bool DosLayout::allocatable(int32_t s) const {
    if (s <= BOOT_SECTORS || s > sectorCount) return false;
    if (s >= ROOT_FIRST && s <= ROOT_LAST) return false;
    // The VTOC grows downwards from 360: with vtocSectors 2 this refuses 359 and 360.
    if (s <= VTOC && s > VTOC - vtocSectors) return false;
    switch (kind) {
        case DosKind::Dos2:
            return s < NEVER_USED;
        case DosKind::Dos25:
            return s != NEVER_USED && s <= ED_LAST;
        case DosKind::MyDos:
            return true;
    }
    return false;
}

int32_t DosLayout::lastMapped() const {
    switch (kind) {
        case DosKind::Dos2:
            return VTOC1_LAST;
        case DosKind::Dos25:
            return ED_LAST;
        case DosKind::MyDos:
            return sectorCount;
    }
    return 0;
}

uint8_t DosLayout::vtocCode() const {
    return kind == DosKind::MyDos ? mydosVtocCode(sectorSize, sectorCount) : DOS2_CODE;
}

int32_t mydosVtocSectors(int32_t sectorSize, int32_t sectorCount) {
    // The 80 is the ten bytes before the bitmap, in bits. On 128-byte sectors a count of 943 gives
    // 1 + 1023 / 1024 = 1 and 944 gives 2; 2000 gives 3, which the next line rounds up to 4.
    const int32_t sectors = 1 + (sectorCount + 80) / (sectorSize * 8);
    return sectorSize == 128 && sectors > 1 ? sectors + sectors % 2 : sectors;
}

uint8_t mydosVtocCode(int32_t sectorSize, int32_t sectorCount) {
    const int32_t sectors = mydosVtocSectors(sectorSize, sectorCount);
    // Each pair of 128-byte VTOC sectors adds one to the code: 2 sectors give 3, 4 sectors give 4.
    if (sectorSize == 128) return static_cast<uint8_t>(sectors == 1 ? DOS2_CODE : 2 + sectors / 2);
    constexpr int32_t LARGE_DD = 1024;  // from here MyDOS marks even one VTOC sector
    // 1040 sectors of 256 bytes still need only one VTOC sector, yet give code 3.
    return static_cast<uint8_t>(sectorCount < LARGE_DD ? DOS2_CODE : 2 + sectors);
}

std::optional<DosLayout> layoutFor(DosKind kind, int32_t sectorSize, int32_t sectorCount) {
    if (sectorSize != 128 && sectorSize != 256) return std::nullopt;
    DosLayout l{kind, sectorSize, sectorCount, 1, false};
    switch (kind) {
        case DosKind::Dos2:
            if (sectorCount != DOS2_SECTORS) return std::nullopt;
            return l;
        case DosKind::Dos25:
            if (sectorCount != ED_SECTORS || sectorSize != 128) return std::nullopt;
            return l;
        case DosKind::MyDos:
            // The disk must reach the end of the root directory, and its highest sector number
            // must fit in 16 bits.
            if (sectorCount < ROOT_LAST || sectorCount > MAX_SECTORS) return std::nullopt;
            l.vtocSectors = mydosVtocSectors(sectorSize, sectorCount);
            l.wholeLinks = sectorCount > FILE_NUMBER_LIMIT;
            return l;
    }
    return std::nullopt;
}

std::optional<DosKind> detectDos(const DiskImage& image) {
    const auto boot = image.sector(1);
    const auto vtoc = image.sector(VTOC);
    // An absent sector is an empty span, so this has to come before any byte of the two is read.
    if (boot.empty() || vtoc.empty() || image.sectorCount < ROOT_LAST) return std::nullopt;
    if (boot[7] == 0x80) return std::nullopt;  // SpartaDOS signature
    const int32_t total = word(vtoc, 1);
    for (DosKind kind : {DosKind::Dos2, DosKind::Dos25, DosKind::MyDos}) {
        const auto l = layoutFor(kind, image.sectorSize, image.sectorCount);
        if (!l) continue;
        // MyDOS's byte 0 grows with its VTOC; DOS 2.0 and 2.5 always write 2.
        const bool code = kind == DosKind::MyDos ? vtoc[0] >= DOS2_CODE : vtoc[0] == DOS2_CODE;
        // The total separates kinds that share a geometry and code 2: on 720 sectors of 128 bytes
        // DOS 2 has 707, MyDOS 708. It must match exactly, otherwise the next kind is tried.
        if (code && total == l->usableSectors()) return kind;
    }
    return std::nullopt;
}

AllocationMap AllocationMap::blank(const DosLayout& layout) {
    AllocationMap m;
    m.layout_ = layout;
    // One entry more than lastMapped(), so that the index is the sector number; entry 0 stays
    // false.
    m.free_.assign(static_cast<std::size_t>(layout.lastMapped()) + 1, false);
    for (int32_t s = 1; s <= layout.lastMapped(); ++s)
        m.free_[static_cast<std::size_t>(s)] = layout.allocatable(s);
    // DOS 2.5's sector 720 stays marked used: left free, DOS 2.5 itself stores a file there.
    m.recount();
    return m;
}

// Flags and counts are taken as they stand and not compared, so a wrong count lasts until
// recount(). Where a VTOC sector is absent, the sectors it maps stay marked used. The map counts
// as not yet written, so its first write() puts out the whole bitmap.
AllocationMap AllocationMap::read(const DiskImage& image, const DosLayout& layout) {
    AllocationMap m;
    m.layout_ = layout;
    m.free_.assign(static_cast<std::size_t>(layout.lastMapped()) + 1, false);
    const int32_t ownLast = layout.kind == DosKind::Dos25 ? VTOC1_LAST : layout.lastMapped();
    for (int32_t s = 0; s <= ownLast; ++s) {
        const auto [sector, at] = bitmapByte(layout, s / 8);
        const auto bytes = image.sector(sector);
        if (!bytes.empty()) m.free_[static_cast<std::size_t>(s)] = bitOf(bytes, at, s % 8);
    }
    if (layout.kind == DosKind::Dos25)
        if (const auto v2 = image.sector(VTOC2_SECTOR); !v2.empty())
            for (int32_t s = VTOC1_LAST + 1; s <= ED_LAST; ++s) {
                // Sector 720 is the high bit of byte 84; sector 1023 gives i = 303, the low bit of
                // byte 84 + 37 = 121.
                const int32_t i = s - VTOC1_LAST - 1;
                m.free_[static_cast<std::size_t>(s)] =
                    bitOf(v2, VTOC2_OWN_AT + static_cast<std::size_t>(i / 8), i % 8);
            }
    if (const auto vtoc = image.sector(VTOC); !vtoc.empty()) m.count1_ = word(vtoc, 3);
    if (const auto v2 = image.sector(VTOC2_SECTOR); layout.kind == DosKind::Dos25 && !v2.empty())
        m.count2_ = word(v2, VTOC2_COUNT_AT);
    return m;
}

bool AllocationMap::isFree(int32_t s) const {
    return s >= 0 && s < static_cast<int32_t>(free_.size()) && free_[static_cast<std::size_t>(s)];
}

// Sector 720 belongs to neither count, so setFree() can change its flag while both counts stay
// put.
int32_t AllocationMap::countOf(int32_t s) const {
    if (layout_.kind != DosKind::Dos25 || s <= VTOC1_LAST) return 1;
    return s == NEVER_USED ? 0 : 2;
}

void AllocationMap::setFree(int32_t s, bool free) {
    if (s < 0 || s >= static_cast<int32_t>(free_.size())) return;
    const auto at = static_cast<std::size_t>(s);
    // Without this, freeing a sector that is already free would raise the count a second time.
    if (free_[at] == free) return;
    free_[at] = free;
    // Before the first write nothing needs listing, as writeAll() covers every sector. A sector
    // listed twice does no harm: writeBit() takes the flag as it is at write time.
    if (written_) changed_.push_back(s);
    const int32_t step = free ? 1 : -1;
    // A count never goes below 0 nor past 65535: its word cannot hold more.
    const auto moved = [step](int32_t& count) { count = std::clamp(count + step, 0, 0xFFFF); };
    if (countOf(s) == 1) moved(count1_);
    if (countOf(s) == 2) moved(count2_);
}

void AllocationMap::recount() {
    count1_ = 0;
    count2_ = 0;
    for (int32_t s = 0; s < static_cast<int32_t>(free_.size()); ++s) {
        if (!free_[static_cast<std::size_t>(s)]) continue;
        if (countOf(s) == 1) ++count1_;
        if (countOf(s) == 2) ++count2_;
    }
}

// Unlike recount(), this also asks allocatable(), so a boot or directory sector that the disk
// marks free is left out.
int32_t AllocationMap::freeCount() const {
    int32_t n = 0;
    for (int32_t s = 1; s < static_cast<int32_t>(free_.size()); ++s)
        n += free_[static_cast<std::size_t>(s)] && layout_.allocatable(s) ? 1 : 0;
    return n;
}

void AllocationMap::writeBit(DiskImage& image, int32_t s) const {
    const bool ed = layout_.kind == DosKind::Dos25;
    const bool f = free_[static_cast<std::size_t>(s)];
    // DOS 2.5 sectors below 48 go to sector 360 only, 48-719 to both VTOCs, and those from 720 on
    // to VTOC2 only. Sector 100 is bit 4 of byte 10 + 12 = 22 in sector 360 and, with i = 52, bit
    // 4 of VTOC2 byte 6.
    if (!ed || s <= VTOC1_LAST) {
        const auto [sector, at] = bitmapByte(layout_, s / 8);
        setBit(image.sector(sector), at, s % 8, f);
    }
    if (!ed || s < VTOC2_MIRROR_FIRST) return;
    const int32_t i = s - VTOC2_MIRROR_FIRST;
    // Sector 720 is written used whatever the disk said: left free, DOS 2.5 stores a file there
    // that its count does not know.
    setBit(image.sector(VTOC2_SECTOR), static_cast<std::size_t>(i / 8), i % 8,
           f && s != NEVER_USED);
}

// Every bit, as writeBit writes them, a byte at a time: 65536 bits on the largest disks. DOS
// 2.5 keeps sectors 48-719 twice and is written bit by bit.
void AllocationMap::writeAll(DiskImage& image) const {
    const int32_t last = layout_.lastMapped();
    if (layout_.kind == DosKind::Dos25) {
        for (int32_t s = 0; s <= last; ++s) writeBit(image, s);
        return;
    }
    // One lookup serves eight flags. In the final byte the bits past `last` keep what the image
    // held.
    for (int32_t first = 0; first <= last; first += 8) {
        const auto [sector, at] = bitmapByte(layout_, first / 8);
        const auto bytes = image.sector(sector);
        for (int32_t s = first; s < first + 8 && s <= last; ++s)
            setBit(bytes, at, s % 8, free_[static_cast<std::size_t>(s)]);
    }
}

void AllocationMap::write(DiskImage& image, bool withTotal) {
    // The list of changes is complete only once the whole bitmap has gone out, so the first call
    // writes everything. The changes are relative to that image, so later calls must pass the same
    // one.
    if (written_) {
        for (const int32_t s : changed_) writeBit(image, s);
    } else {
        writeAll(image);
        written_ = true;
    }
    changed_.clear();
    auto vtoc = image.sector(VTOC);
    if (withTotal) {
        vtoc[0] = layout_.vtocCode();
        putWord(vtoc, 1, layout_.usableSectors());
    }
    // The counts are written on every call, because the bits just stored may have moved them.
    putWord(vtoc, 3, count1_);
    if (layout_.kind == DosKind::Dos25)
        putWord(image.sector(VTOC2_SECTOR), VTOC2_COUNT_AT, count2_);
}

}  // namespace korvel::disk::inline dos2

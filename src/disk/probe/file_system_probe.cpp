// Telling the file system of a disk from its tables.
#include "disk/probe/file_system_probe.h"

#include <algorithm>
#include <array>

#include "disk/disk_internal.h"
#include "disk/dos2/vtoc_bitmap.h"

namespace korvel::disk::inline probe {

namespace {

int32_t word(std::span<const uint8_t> b, std::size_t at) {
    return b[at] + 256 * b[at + 1];
}

// SpartaDOS / BW-DOS boot sector: byte 7 0x80 (the mark every 128- and 256-byte-sector disk
// has), or the fields of a disk with other boot code (512-byte sectors): total sectors at
// 11-12 equal to the disk's, the sector size code at 31 (0x80 = 128, 0 = 256, 1 = 512) equal to
// the image's, the main directory's map at 9-10 on the disk and a version byte 0x1x or 0x2x.
bool isSparta(const AtariDisk& disk, std::span<const uint8_t> boot) {
    if (boot.size() < 40) return false;
    if (boot[7] == 0x80) return true;
    const int32_t size = boot[31] == 0 ? 256 : boot[31] == 1 ? 512 : boot[31];
    const int32_t mainMap = word(boot, 9);
    const uint8_t version = boot[32] & 0xF0;
    return word(boot, 11) == disk.SEK_MAX && size == disk.SEK_LN && mainMap >= 1 &&
           mainMap <= disk.SEK_MAX && (version == 0x10 || version == 0x20);
}

// A directory entry's flag as DOS 1, DOS 2.x, MyDOS or LiteDOS write it.
bool knownFlag(uint8_t flag) {
    if ((flag & 0x80) != 0) return true;            // deleted
    if (flag == DIRECTORY_FLAG) return true;        // MyDOS subdirectory
    if (flag == 0x03 || flag == 0x23) return true;  // DOS 2.5 file above sector 719
    return (flag & 0x40) != 0 && (flag & DIRECTORY_FLAG) == 0;
}

struct DirectoryFacts {
    bool plausible = true;  // every entry up to the first never-used one has a known flag
    bool myDos = false;     // a subdirectory or a file with whole-number links
    bool dos1 = false;      // files without DOS 2's "created by DOS 2" bit
    int32_t files = 0;      // entries in use whose first sector lies on the disk
};

// The root directory (sectors 361-368, 8 entries in the first 128 bytes of each) checked
// entry by entry up to the first never-used one.
DirectoryFacts rootDirectory(const AtariDisk& disk) {
    DirectoryFacts facts;
    for (int32_t s = ROOT_DIR_SECTOR; s < ROOT_DIR_SECTOR + ROOT_DIR_SIZE; ++s) {
        const auto sector = disk.sector(s);
        if (sector.size() < 128) return facts;
        for (std::size_t e = 0; e < 128; e += 16) {
            const uint8_t flag = sector[e];
            if (flag == 0) return facts;
            if (!knownFlag(flag)) return {false};
            if ((flag & 0x80) != 0) continue;
            const int32_t start = word(sector, e + 3);
            if (start >= 1 && start <= disk.SEK_MAX) ++facts.files;
            if (flag == DIRECTORY_FLAG || (flag & PLAIN_LINKS_BIT) != 0) facts.myDos = true;
            if ((flag & 0x40) != 0 && (flag & 0x02) == 0) facts.dos1 = true;
        }
    }
    return facts;
}

constexpr int32_t DOS2_TOTAL = 707;   // DOS 2's usable sectors of a 720-sector bitmap
constexpr int32_t DOS25_TOTAL = 1010;  // DOS 2.5's of an enhanced-density disk
constexpr int32_t ED_SECTORS = 1040;

bool enhancedMedium(const AtariDisk& disk) {
    return disk.SEK_MAX == ED_SECTORS && disk.SEK_LN == 128;
}

FileSystem dosFamily(const AtariDisk& disk, uint8_t code, int32_t total,
                     const DirectoryFacts& dir) {
    // VTOC code 0x40 and above: LiteDOS's, whose VTOC counts clusters, not sectors.
    if (code >= 0x40) return FileSystem::LiteDos;
    if (code >= 3) return FileSystem::MyDos;
    if (code == 1) return FileSystem::Dos1;
    if (dir.myDos) return FileSystem::MyDos;
    // DOS 2.0S/2.0D count 707 usable sectors on a 720-sector disk, DOS 2.5 1010 on 1040;
    // MyDOS also uses sector 720 and counts differently.
    if (disk.SEK_MAX == 720 && total == DOS2_TOTAL)
        return dir.dos1 ? FileSystem::Dos1 : FileSystem::Dos2;
    if (enhancedMedium(disk) && total == DOS25_TOTAL) return FileSystem::Dos25;
    // 707 on an enhanced-density medium: DOS 2's bitmap of the first 720 sectors (MyDOS
    // counts 1,027 there, with code 3). DOS 2.5 keeps its second VTOC in sector 1024 even
    // so; DOS 2.0S knows nothing past 720.
    if (enhancedMedium(disk) && total == DOS2_TOTAL && !dir.dos1)
        return isSecondVtoc(disk.sector(VTOC_SECTOR), disk.sector(VTOC2_SECTOR))
                   ? FileSystem::Dos25
                   : FileSystem::Dos2;
    return FileSystem::MyDos;
}

}  // namespace

FileSystemProbe probeFileSystem(const AtariDisk& disk) {
    const auto boot = disk.sector(1);
    if (isSparta(disk, boot)) return {FileSystem::Sparta, boot[32]};
    const auto vtoc = disk.sector(VTOC_SECTOR);
    if (vtoc.size() < 128) return {};
    const uint8_t code = vtoc[0];
    const int32_t total = word(vtoc, 1);
    const DirectoryFacts dir = rootDirectory(disk);
    const bool totalFits = total > 0 && total <= disk.SEK_MAX;
    const bool holdsFiles = dir.plausible && dir.files > 0;
    // Two of the tables must agree: a DOS code with a usable-sector count that fits the disk
    // or with a directory of files; a directory of files with a fitting count whatever the
    // code says (a damaged VTOC). A boot disk's sectors 360-368 rarely pass.
    const bool dosCode = code >= 1 && code < 0x40;
    if (dosCode && (totalFits || holdsFiles)) return {dosFamily(disk, code, total, dir), code};
    if (code == 0 && totalFits && holdsFiles) return {dosFamily(disk, 2, total, dir), code};
    // The VTOC fits no DOS, but the boot sectors and the directory are DOS 2's: sector 360
    // was overwritten (LiteDOS, whose code is 0x40 and above, has boot sectors of its own).
    if (hasDos2BootSectors(disk) && holdsFiles && !dir.myDos && !dir.dos1)
        return {FileSystem::Dos2, code, true};
    if (code >= 0x40 && holdsFiles) return {FileSystem::LiteDos, code};
    return {};
}

std::string_view fileSystemKey(FileSystem fs) {
    constexpr std::array<std::string_view, 7> KEYS = {"none",  "dos1",   "dos2",   "dos25",
                                                      "mydos", "sparta", "litedos"};
    return KEYS[static_cast<std::size_t>(fs)];
}

bool recordsFreeCount(FileSystem fs) {
    return fs != FileSystem::None && fs != FileSystem::LiteDos;
}

bool recordsFreeCount(const FileSystemProbe& probe) {
    return recordsFreeCount(probe.fs) && !probe.vtocDamaged;
}

bool hasDos2BootSectors(const AtariDisk& disk) {
    constexpr std::array<uint8_t, 5> DOS2_BOOT = {0x03, 0x00, 0x07, 0x40, 0x15};
    const auto boot = disk.sector(1);
    return boot.size() >= 6 && std::equal(DOS2_BOOT.begin(), DOS2_BOOT.end(), boot.begin() + 1);
}

}  // namespace korvel::disk::inline probe

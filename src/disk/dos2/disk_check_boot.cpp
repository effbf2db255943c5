// The boot sectors' part of the health check: DOS 2.0S / 2.5 / MyDOS boot sectors must find
// DOS.SYS where they load it from, in sectors their code can read.
#include <algorithm>
#include <array>

#include "disk/disk_internal.h"
#include "disk/dos2/disk_check.h"
#include "disk/dos2/dos_boot_sectors.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr std::array<uint8_t, 11> DOS_SYS_NAME = {'D', 'O', 'S', ' ', ' ', ' ',
                                                  ' ', ' ', 'S', 'Y', 'S'};

// The root directory's DOS.SYS, or -1.
int32_t dosSysEntry(const DirectoryTree& tree) {
    if (tree.dirs.empty()) return -1;
    const DirectoryNode& root = tree.dirs.front();
    for (int32_t i = root.firstEntry; i < root.firstEntry + root.entryCount; ++i) {
        const RawEntry& e = tree.entries[static_cast<std::size_t>(i)];
        if (e.isFile() && e.name == DOS_SYS_NAME) return i;
    }
    return -1;
}

// The highest sector of the chain from `first` (the walk stops where the chain leaves the disk
// or has run longer than the disk).
int32_t highestChainSector(const AtariDisk& disk, int32_t first, uint8_t mask) {
    int32_t highest = 0;
    int32_t s = first;
    for (int32_t steps = 0; steps < disk.SEK_MAX; ++steps) {
        const auto bytes = disk.sector(s);
        if (bytes.size() < 3) break;
        highest = std::max(highest, s);
        const std::size_t link = bytes.size() - 3;
        s = ((bytes[link] & mask) << 8) | bytes[link + 1];
        if (s == 0) break;
    }
    return highest;
}

}  // namespace

std::vector<Finding> bootSectorFindings(const AtariDisk& disk, const DirectoryTree& tree) {
    const auto fields = dosBootFields(disk.sector(1));
    if (!fields) return {};
    std::vector<Finding> out;
    const int32_t reads = dosBootSectorSize(*fields);
    if (reads != 0 && reads != disk.SEK_LN)
        out.push_back({FindingKind::BootDensity, "boot sectors", "", {1}, reads, disk.SEK_LN});
    if (fields->dosFlag == 0) return out;
    const int32_t dos = dosSysEntry(tree);
    if (dos < 0) {
        out.push_back({FindingKind::BootNoDosSys, "boot sectors", "", {fields->dosSector}, 0, 0});
        return out;
    }
    const RawEntry& e = tree.entries[static_cast<std::size_t>(dos)];
    if (e.start != fields->dosSector) {
        out.push_back(
            {FindingKind::BootPointer, "boot sectors", "", {fields->dosSector}, e.start, 0});
        return out;
    }
    const int32_t highest = highestChainSector(disk, e.start, linkMaskFor(disk, e.flag));
    if (highest >= DOS_BOOT_REACH)
        out.push_back({FindingKind::BootReach, "DOS.SYS", "", {highest}, DOS_BOOT_REACH - 1, 0});
    return out;
}

}  // namespace korvel::disk::inline dos2

/*
 * Joins sectors 1-3 into one block, has the loader recognised in it, and uses the first sector
 * found there to look up the program's path in the directories.
 */
#include "disk/boot/boot_loader_info.h"

#include <vector>

#include "disk/dos2/directory_walk.h"

namespace korvel::disk::inline boot {

std::optional<BootLoaderInfo> bootLoaderOnDisk(const AtariDisk& disk) {
    std::vector<uint8_t> boot;
    for (int32_t s = 1; s <= 3; ++s) {
        const auto record = disk.sector(s);
        if (record.size() < 128) return std::nullopt;
        // Only the first 128 bytes count, even if a record is longer, so the block is exactly 384
        // bytes.
        boot.insert(boot.end(), record.begin(), record.begin() + 128);
    }
    const auto setup = recogniseBootLoader(boot);
    if (!setup) return std::nullopt;
    BootLoaderInfo info{*setup, ""};
    // The directory walk is skipped for these disks, so the program's path stays empty.
    if (disk.SPARTA) return info;
    const DirectoryTree tree = walkDirectories(disk);
    for (std::size_t e = 0; e < tree.entries.size(); ++e)
        if (tree.entries[e].isFile() && tree.entries[e].start == setup->firstSector) {
            info.program = tree.displayPath(static_cast<int32_t>(e));
            break;
        }
    return info;
}

}  // namespace korvel::disk::inline boot

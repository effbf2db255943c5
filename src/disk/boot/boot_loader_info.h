#pragma once
// Which program a disk's boot sectors start: this build's boot loader recognised in sectors
// 1-3, and the directory entry of the file it loads.
#include <optional>
#include <string>

#include "disk/atari_disk.h"
#include "disk/boot/boot_loader.h"

namespace korvel::disk::inline boot {

struct BootLoaderInfo {
    BootLoaderSetup setup;
    std::string program;  // display path of the file starting at its first sector; "" for none
};

// The loader on the open disk; nullopt when sectors 1-3 hold anything else (or the disk has
// fewer than three sectors).
std::optional<BootLoaderInfo> bootLoaderOnDisk(const AtariDisk& disk);

}  // namespace korvel::disk::inline boot

// Reading the boot header and the sectors the OS loads with it.
#include "disk/probe/boot_header.h"

#include <algorithm>

namespace korvel::disk::inline probe {

BootHeader readBootHeader(const AtariDisk& disk) {
    BootHeader h;
    const auto s = disk.sector(1);
    if (s.size() < 6) return h;
    h.present = true;
    h.flags = s[0];
    h.sectors = s[1];
    h.loadAddress = static_cast<uint16_t>(s[2] + 256 * s[3]);
    h.initAddress = static_cast<uint16_t>(s[4] + 256 * s[5]);
    return h;
}

BootLoad bootLoad(const AtariDisk& disk, const BootHeader& header) {
    BootLoad load;
    // Sector 1 is read before its count is known.
    load.lastSector = std::max(1, header.sectors);
    load.memoryStart = header.loadAddress;
    load.memoryEnd =
        header.loadAddress + static_cast<uint32_t>(load.lastSector) * BOOT_SECTOR_BYTES - 1;
    for (int32_t n = 1; n <= load.lastSector; ++n) {
        const auto s = disk.sector(n);
        if (s.size() < static_cast<std::size_t>(BOOT_SECTOR_BYTES)) break;
        load.bytes.insert(load.bytes.end(), s.begin(), s.begin() + BOOT_SECTOR_BYTES);
        load.presentSectors = n;
    }
    return load;
}

}  // namespace korvel::disk::inline probe

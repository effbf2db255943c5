#pragma once
// The boot header every disk has: sector 1, bytes 0-5, as the OS reads it at power-on. The OS
// loads that many sectors (128 bytes of each, also on double-density disks) to the load
// address, jumps to load address + 6, and calls the init address (through DOSINI) when that
// code returns with the carry clear.
#include <cstdint>
#include <vector>

#include "disk/atari_disk.h"

namespace korvel::disk::inline probe {

inline constexpr int32_t BOOT_SECTOR_BYTES = 128;

struct BootHeader {
    bool present = false;  // sector 1 is on the image
    uint8_t flags = 0;
    int32_t sectors = 0;  // byte 1 as stored
    uint16_t loadAddress = 0;
    uint16_t initAddress = 0;
};

BootHeader readBootHeader(const AtariDisk& disk);

// What the OS loads at boot: sectors 1..last, 128 bytes each, to loadAddress on.
struct BootLoad {
    int32_t lastSector = 0;      // the last sector the header asks for (at least 1)
    int32_t presentSectors = 0;  // of those, the ones the image holds
    uint32_t memoryStart = 0;
    uint32_t memoryEnd = 0;      // last address written (may pass $FFFF: the header says so)
    std::vector<uint8_t> bytes;  // the present sectors' bytes, in load order
};

BootLoad bootLoad(const AtariDisk& disk, const BootHeader& header);

}  // namespace korvel::disk::inline probe

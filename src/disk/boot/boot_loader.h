#pragma once
// The boot loader of KORVEL's boot disks (6502 source in loader/boot_loader.s): three
// 128-byte boot sectors that load a binary load file stored as an ordinary DOS 2 / MyDOS file
// on the same disk and run it.
//
// The loader needs its three sectors at its load address and the sector buffer behind them
// (128 or 256 bytes), all on whole pages; it can be placed at any page. Its parameters sit at
// fixed offsets of sector 1: the file's first sector and file number, the link mask, the
// sector size and the disk's sector count.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace korvel::disk::inline boot {

inline constexpr std::size_t BOOT_LOADER_BYTES = 384;  // sectors 1-3
inline constexpr uint16_t BOOT_LOADER_HOME = 0x0700;   // where DOS boot sectors go as well
inline constexpr uint8_t BOOT_LOADER_VERSION = 1;

// Where the loader goes and what it loads.
struct BootLoaderSetup {
    uint16_t base = BOOT_LOADER_HOME;  // load address, a multiple of 256
    int32_t sectorSize = 128;          // of the file's sectors: 128 or 256
    int32_t firstSector = 0;           // the file's first sector
    int32_t fileNumber = 0;            // the directory slot DOS 2 keeps in the link bytes
    bool wholeLinks = false;           // MyDOS: link bytes hold whole sector numbers
    int32_t diskSectors = 720;         // a chain longer than this loops
    uint8_t version = BOOT_LOADER_VERSION;
};

// Bytes of memory the loader occupies from its base: code and buffer.
uint32_t bootLoaderSpan(int32_t sectorSize);
// The three boot sectors of the loader set up as `setup` says.
std::array<uint8_t, BOOT_LOADER_BYTES> bootLoaderSectors(const BootLoaderSetup& setup);
// The setup of the boot sectors when they hold this build's loader (whatever its parameters);
// nullopt for anything else, also for fewer than 384 bytes.
std::optional<BootLoaderSetup> recogniseBootLoader(std::span<const uint8_t> bootSectors);

}  // namespace korvel::disk::inline boot

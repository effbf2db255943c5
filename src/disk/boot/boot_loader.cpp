// The embedded boot loader: relocated to its page, parameters patched, and told apart from
// other boot sectors.
#include "disk/boot/boot_loader.h"

#include <algorithm>

#include "boot_loader_image.h"

namespace korvel::disk::inline boot {

namespace {

using loader_image::AT_0700;
using loader_image::AT_1000;

// Offsets of the parameters in sector 1 (see boot_loader.s).
constexpr std::size_t LOAD_ADDRESS = 2;  // boot header: where the OS puts the sectors
constexpr std::size_t VERSION = 9;
constexpr std::size_t MASK = 10;
constexpr std::size_t FILE_NUMBER = 11;
constexpr std::size_t LEFT = 12;  // sectors a chain may have
constexpr std::size_t SECTOR_BYTES = 23;
constexpr std::size_t FIRST_SECTOR = 25;
constexpr std::array<std::size_t, 9> PARAMETERS = {
    VERSION,          MASK,         FILE_NUMBER,     LEFT, LEFT + 1, SECTOR_BYTES,
    SECTOR_BYTES + 1, FIRST_SECTOR, FIRST_SECTOR + 1};
// The loader counts the sectors left in a signed byte pair.
constexpr int32_t MAX_CHAIN = 0x7FFF;

constexpr uint8_t PAGE_0700 = 0x07;
constexpr uint8_t PAGE_1000 = 0x10;

void putWord(std::array<uint8_t, BOOT_LOADER_BYTES>& b, std::size_t at, int32_t value) {
    b[at] = static_cast<uint8_t>(value & 0xFF);
    b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int32_t wordAt(std::span<const uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

// The loader linked at page `page`: every byte that depends on the address is a high byte, and
// differs between the two linked images by the distance of their pages.
std::array<uint8_t, BOOT_LOADER_BYTES> relocated(uint8_t page) {
    std::array<uint8_t, BOOT_LOADER_BYTES> b = AT_0700;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (AT_0700[i] != AT_1000[i]) b[i] = static_cast<uint8_t>(AT_0700[i] + page - PAGE_0700);
    return b;
}

bool isParameter(std::size_t i) {
    return std::find(PARAMETERS.begin(), PARAMETERS.end(), i) != PARAMETERS.end();
}

}  // namespace

uint32_t bootLoaderSpan(int32_t sectorSize) {
    return static_cast<uint32_t>(BOOT_LOADER_BYTES) + static_cast<uint32_t>(sectorSize);
}

std::array<uint8_t, BOOT_LOADER_BYTES> bootLoaderSectors(const BootLoaderSetup& setup) {
    std::array<uint8_t, BOOT_LOADER_BYTES> b = relocated(static_cast<uint8_t>(setup.base >> 8));
    b[VERSION] = setup.version;
    b[MASK] = setup.wholeLinks ? 0xFF : 0x03;
    b[FILE_NUMBER] = static_cast<uint8_t>(setup.fileNumber);
    putWord(b, LEFT, std::min(setup.diskSectors, MAX_CHAIN));
    putWord(b, SECTOR_BYTES, setup.sectorSize);
    putWord(b, FIRST_SECTOR, setup.firstSector);
    return b;
}

std::optional<BootLoaderSetup> recogniseBootLoader(std::span<const uint8_t> boot) {
    if (boot.size() < BOOT_LOADER_BYTES || boot[LOAD_ADDRESS] != 0) return std::nullopt;
    const uint8_t page = boot[LOAD_ADDRESS + 1];
    const std::array<uint8_t, BOOT_LOADER_BYTES> ours = relocated(page);
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (!isParameter(i) && boot[i] != ours[i]) return std::nullopt;
    BootLoaderSetup s;
    s.base = static_cast<uint16_t>(page << 8);
    s.version = boot[VERSION];
    s.wholeLinks = boot[MASK] == 0xFF;
    s.fileNumber = boot[FILE_NUMBER];
    s.diskSectors = wordAt(boot, LEFT);
    s.sectorSize = wordAt(boot, SECTOR_BYTES);
    s.firstSector = wordAt(boot, FIRST_SECTOR);
    return s;
}

}  // namespace korvel::disk::inline boot

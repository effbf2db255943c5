// Reading and pointing the DOS.SYS fields of DOS 2.0S / 2.5 / MyDOS boot sectors.
#include "disk/dos2/dos_boot_sectors.h"

#include <algorithm>
#include <array>

namespace korvel::disk::inline dos2 {

namespace {

// 3 sectors loaded to $0700, then JMP $0714 (other boot code, KBoot's for one, jumps elsewhere).
constexpr std::array<uint8_t, 3> DOS2_BOOT_START = {0x03, 0x00, 0x07};
constexpr std::array<uint8_t, 3> DOS2_BOOT_JUMP = {0x4C, 0x14, 0x07};
constexpr std::size_t DOS_FLAG_AT = 14;
constexpr std::size_t DOS_SECTOR_AT = 15;
constexpr std::size_t LINK_AT = 17;
constexpr uint8_t SINGLE_LINK = 125;  // 128-byte sectors: 125 data bytes, then 3 link bytes
constexpr uint8_t DOUBLE_LINK = 253;

}  // namespace

std::optional<DosBootFields> dosBootFields(std::span<const uint8_t> sector1) {
    if (sector1.size() < 128 ||
        !std::equal(DOS2_BOOT_START.begin(), DOS2_BOOT_START.end(), &sector1[1]) ||
        !std::equal(DOS2_BOOT_JUMP.begin(), DOS2_BOOT_JUMP.end(), &sector1[6]))
        return std::nullopt;
    return DosBootFields{sector1[DOS_FLAG_AT],
                         sector1[DOS_SECTOR_AT] | (sector1[DOS_SECTOR_AT + 1] << 8),
                         sector1[LINK_AT]};
}

int32_t dosBootSectorSize(const DosBootFields& fields) {
    if (fields.linkAt == SINGLE_LINK) return 128;
    if (fields.linkAt == DOUBLE_LINK) return 256;
    return 0;
}

uint8_t dosPresentFlag(const DosBootFields& fields, int32_t sectorSize) {
    if (fields.dosFlag != 0) return fields.dosFlag;
    return sectorSize == 256 ? 2 : 1;
}

void pointDosBoot(std::span<uint8_t> sector1, int32_t first, int32_t sectorSize) {
    const auto fields = dosBootFields(sector1);
    if (!fields) return;
    sector1[DOS_FLAG_AT] = dosPresentFlag(*fields, sectorSize);
    sector1[DOS_SECTOR_AT] = static_cast<uint8_t>(first & 0xFF);
    sector1[DOS_SECTOR_AT + 1] = static_cast<uint8_t>(first >> 8);
}

}  // namespace korvel::disk::inline dos2

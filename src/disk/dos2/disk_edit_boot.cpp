// DiskEditor::pointBootAtDosSys: the DOS 2.x boot sectors' pointer to DOS.SYS.
#include <algorithm>
#include <array>

#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::disk::inline dos2 {

namespace {

// DOS 2.0S, 2.5 and MyDOS boot sectors: 3 sectors loaded to 0x0700, then JMP $0714 (other boot
// code, KBoot's for one, jumps elsewhere).
constexpr std::array<uint8_t, 3> DOS2_BOOT_START = {0x03, 0x00, 0x07};
constexpr std::array<uint8_t, 3> DOS2_BOOT_JUMP = {0x4C, 0x14, 0x07};
constexpr std::size_t DOS_PRESENT_AT = 14;  // nonzero: DOS.SYS is on the disk
constexpr std::size_t DOS_SECTOR_AT = 15;   // DOS.SYS's first sector (2 bytes)

bool isDos2Boot(std::span<const uint8_t> boot) {
    return boot.size() >= 128 &&
           std::equal(DOS2_BOOT_START.begin(), DOS2_BOOT_START.end(), &boot[1]) &&
           std::equal(DOS2_BOOT_JUMP.begin(), DOS2_BOOT_JUMP.end(), &boot[6]);
}

}  // namespace

bool DiskEditor::pointBootAtDosSys() {
    auto boot = image_.sector(1);
    if (!isDos2Boot(boot)) return false;
    const auto dos = find(Directory{ROOT_FIRST, ""}, *typedName("DOS.SYS"));
    if (!dos || !isFileFlag(dos->flag)) return false;
    boot[DOS_PRESENT_AT] = 1;
    boot[DOS_SECTOR_AT] = static_cast<uint8_t>(dos->start & 0xFF);
    boot[DOS_SECTOR_AT + 1] = static_cast<uint8_t>(dos->start >> 8);
    return true;
}

}  // namespace korvel::disk::inline dos2

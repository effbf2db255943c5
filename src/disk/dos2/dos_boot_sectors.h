#pragma once
// The fields of DOS 2.0S, DOS 2.5 and MyDOS boot sectors that tie them to DOS.SYS on the disk.
//
// Their boot code (three sectors loaded to $0700, entered at $0714) reads DOS.SYS along its
// sector chain from the sector in bytes 15-16 when byte 14 is nonzero. DOS 2.0S and MyDOS read
// byte 14 as the density of those sectors as well (1: 128 bytes, 2: 256 bytes); DOS 2.5 reads
// 128 bytes whatever it holds. Byte 17 is where the link bytes start in a sector (125 or 253).
// The link's high byte is masked to two bits, so the whole chain must lie below sector 1024:
// in the emulator MyDOS 4.53 boots DOS.SYS at sectors 980-1017; at 1000-1037 it loads only the
// sectors below 1024 (the link to 1024 reads as 0, the end); from 1030 on the CPU jams.
#include <cstdint>
#include <optional>
#include <span>

namespace korvel::disk::inline dos2 {

// The boot code follows DOS.SYS's chain only through sectors below this one.
inline constexpr int32_t DOS_BOOT_REACH = 1024;

struct DosBootFields {
    uint8_t dosFlag = 0;    // byte 14: 0 = no DOS.SYS to load
    int32_t dosSector = 0;  // bytes 15-16: DOS.SYS's first sector
    uint8_t linkAt = 0;     // byte 17: data bytes before a sector's link bytes
};

// The fields, when sector 1 starts DOS 2.0S / 2.5 / MyDOS boot sectors; nullopt otherwise.
std::optional<DosBootFields> dosBootFields(std::span<const uint8_t> sector1);

// The sector size the boot code reads DOS.SYS with when the fields say it (0: they do not).
int32_t dosBootSectorSize(const DosBootFields& fields);

// Byte 14 for a disk whose DOS.SYS is present: what the boot sectors hold when nonzero (MyDOS
// double-density boot sectors hold 2), else the density code of the disk's sectors.
uint8_t dosPresentFlag(const DosBootFields& fields, int32_t sectorSize);

// Writes bytes 14-16 of `sector1` for DOS.SYS starting at `first`.
void pointDosBoot(std::span<uint8_t> sector1, int32_t first, int32_t sectorSize);

}  // namespace korvel::disk::inline dos2

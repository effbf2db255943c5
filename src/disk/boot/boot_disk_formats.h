#pragma once
// The formats a boot disk is made on when the user names none, smallest first: korvel-cli
// boot-disk and the desktop program's "boot disk from program" take the first one the program
// fits on.
#include <array>
#include <cstdint>
#include <string_view>

#include "disk/dos2/dos_volume.h"

namespace korvel::disk::inline boot {

struct BootDiskFormat {
    std::string_view key;  // korvel-cli's --format name
    DosKind kind;
    int32_t sectorSize;
    int32_t sectors;
};

inline constexpr std::array<BootDiskFormat, 3> BOOT_DISK_FORMATS = {{
    {"dos2-sd", DosKind::Dos2, 128, 720},
    {"dos25-ed", DosKind::Dos25, 128, 1040},
    {"dos2-dd", DosKind::Dos2, 256, 720},
}};

}  // namespace korvel::disk::inline boot

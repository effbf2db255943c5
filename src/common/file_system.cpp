/*
 * Asks the Linux kernel about a path: which file system holds it, by statfs, and whether the
 * process may create entries there, by access.
 */
#include "common/file_system.h"

#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace korvel::common {

namespace {
struct FsMagic {
    uint64_t magic;
    const char* name;
};
// Magic numbers of statfs(2) f_type.
constexpr std::array<FsMagic, 16> FS_NAMES = {{
    {0x15013346, "UDF"},
    {0xEF53, "ext4"},
    {0x01021994, "tmpfs"},
    {0x9123683E, "btrfs"},
    {0x58465342, "xfs"},
    {0x4D44, "FAT"},
    {0x2011BAB0, "exFAT"},
    {0x5346544E, "NTFS"},
    {0x65735546, "fuse"},
    {0x9660, "ISO9660"},
    {0x6969, "nfs"},
    {0xFF534D42, "cifs"},
    {0x794C7630, "overlay"},
    {0x01021997, "v9fs"},
    {0x2FC12FC1, "zfs"},
    {0xF2F52010, "f2fs"},
}};
}  // namespace

std::string GETFILESYSTEM(const std::string& PFAD) {
    struct statfs st {};
    if (PFAD.empty() || statfs(PFAD.c_str(), &st) != 0) return {};
    // Where f_type is a signed 32-bit value, 0x9123683E would widen with its sign and match no
    // row; cutting to 32 bits first prevents that.
    auto magic = static_cast<uint64_t>(static_cast<uint32_t>(st.f_type));
    for (const auto& f : FS_NAMES)
        if (f.magic == magic) return f.name;
    return {};
}

bool folderWritable(const std::string& folder) {
    // Creating an entry takes search permission on the folder as well as write permission.
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace korvel::common

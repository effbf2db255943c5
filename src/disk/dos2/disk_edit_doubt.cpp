// Whether a disk is a sound disk of the DOS a user named: a wrong --dos would make the editor
// read another DOS's VTOC (or a boot program's bytes) as a bitmap and give out sectors that
// files or the system hold.
#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr int32_t BOOT_LAST = 3;
constexpr int32_t ROOT_LAST = 368;

uint16_t word16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}

}  // namespace

// The boot sectors, the VTOC sectors of the layout and the root directory.
std::vector<int32_t> DiskEditor::systemSectors() const {
    std::vector<int32_t> out;
    for (int32_t s = 1; s <= BOOT_LAST; ++s) out.push_back(s);
    for (int32_t s = VTOC - layout_.vtocSectors + 1; s <= VTOC; ++s) out.push_back(s);
    for (int32_t s = ROOT_FIRST; s <= ROOT_LAST; ++s) out.push_back(s);
    return out;
}

std::optional<EditError> DiskEditor::dosDoubt() const {
    const auto doubt = [](DosDoubt why, int32_t sector) {
        return EditError{EditErrorKind::NotThisDos, "", static_cast<int32_t>(why), sector};
    };
    const auto vtoc = image_.sector(VTOC);
    const int32_t total = word16(vtoc, 1);
    const int32_t free = word16(vtoc, 3);
    // A zeroed VTOC (for repair to rebuild) needs a directory that lists something.
    const bool emptyRoot = storedEntries(Directory{ROOT_FIRST, ""}).empty();
    if (total > layout_.usableSectors() || free > total || (total == 0 && emptyRoot))
        return doubt(DosDoubt::Totals, VTOC);
    const std::vector<int32_t> system = systemSectors();
    for (int32_t s : system)
        if (s <= layout_.lastMapped() && map_.isFree(s)) return doubt(DosDoubt::SystemFree, s);
    const std::vector<uint8_t> files = chainHolders(chainStarts(nullptr));
    for (int32_t s : system)
        if (files[static_cast<std::size_t>(s)] != 0) return doubt(DosDoubt::FileInSystem, s);
    for (int32_t s = 1; s <= layout_.lastMapped(); ++s)
        if (layout_.allocatable(s) && map_.isFree(s) && held_[static_cast<std::size_t>(s)] != 0)
            return doubt(DosDoubt::HeldFree, s);
    return std::nullopt;
}

}  // namespace korvel::disk::inline dos2

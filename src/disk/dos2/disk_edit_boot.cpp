// DiskEditor::pointBootAtDosSys: the DOS 2.x boot sectors' pointer to DOS.SYS.
#include <algorithm>

#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit.h"
#include "disk/dos2/dos_boot_sectors.h"

namespace korvel::disk::inline dos2 {

bool DiskEditor::pointBootAtDosSys() {
    auto boot = image_.sector(1);
    // Both tests come before the only write, so a false return leaves sector 1 as it was.
    if (!dosBootFields(boot)) return false;
    const auto dos = find(Directory{ROOT_FIRST, ""}, *typedName("DOS.SYS"));
    if (!dos || !isFileFlag(dos->flag)) return false;
    pointDosBoot(boot, dos->start, image_.sectorSize);
    return true;
}

std::optional<int32_t> DiskEditor::highestDosSysSector() const {
    if (!dosBootFields(image_.sector(1))) return std::nullopt;
    const auto dos = find(Directory{ROOT_FIRST, ""}, *typedName("DOS.SYS"));
    if (!dos || !isFileFlag(dos->flag)) return std::nullopt;
    const std::vector<int32_t> chain = chainOf(*dos);
    // For an empty range max_element returns end(), which the next line must not dereference.
    if (chain.empty()) return std::nullopt;
    // Links need not ascend, so the last sector is not enough: a chain of 500, 40, 41 gives 500.
    return *std::max_element(chain.begin(), chain.end());
}

}  // namespace korvel::disk::inline dos2

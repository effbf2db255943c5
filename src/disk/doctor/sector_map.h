#pragma once
// The map of every sector of a DOS 2 / MyDOS disk: who holds it, from the check's own holder
// table (see SectorHolders in disk_check.h), so the map and `check` never disagree. Free sectors
// that still hold a deleted file's chain are told apart from plain free ones, and a disk
// without a DOS file system shows its boot loader and the rest as outside any file system.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/dos2/disk_check.h"

namespace korvel::disk::inline doctor {

// What holds a sector. The order is the legend's.
enum class SectorUse : uint8_t {
    Boot,         // sectors 1-3, or all the sectors a boot header loads
    Vtoc,         // the VTOC (and VTOC2, MyDOS's longer bitmap)
    Directory,    // a directory's eight sectors
    File,         // one file's chain
    Free,         // free in the VTOC, holding nothing known
    Deleted,      // free in the VTOC, on the chain of a deleted entry
    Lost,         // marked in use by the VTOC, held by nothing
    CrossLinked,  // held by two holders
    Outside,      // outside the file system (DOS's spare sector, a disk without DOS)
    Missing,      // not on the image (cut short, a protected disk's bad sector)
};
inline constexpr int SECTOR_USES = 10;

// Stable name of a use for scripts ("boot", "vtoc", "cross_linked", ...).
std::string_view sectorUseKey(SectorUse use);

struct SectorMap {
    int32_t sectors = 0;      // SEK_MAX
    int32_t rowLength = 18;   // sectors per row: a track of the disk
    bool fileSystem = false;  // a DOS 2 / MyDOS file system was mapped
    // Index = sector number, 0..sectors (0 unused).
    std::vector<SectorUse> use;
    // File, CrossLinked: the file's index in `files` (-1 for a system area shared); Directory:
    // index in `directories`; Deleted: index in `deleted`; -1 otherwise.
    std::vector<int32_t> holder;
    std::vector<std::string> files;        // display paths of the files that hold sectors,
                                           // in the order of their first sectors
    std::vector<int32_t> fileEntries;      // their entries in the check's tree
    std::vector<std::string> directories;  // "" for the root
    std::vector<std::string> deleted;      // paths of deleted entries with remains
    DirectoryTree tree;                    // the tree the holders name

    // The holder of sector `s` in words, English ("DOS.SYS", "the root directory", "VTOC").
    std::string holderName(int32_t s) const;
    // Sectors of each use.
    std::vector<int32_t> counts() const;
};

// Sectors per row for a disk of `sectors`: 18 (single and double density), 26 (enhanced
// density), else 16 x N for a large disk, about as many rows as columns.
int32_t rowLengthFor(int32_t sectors);

// The map of the open disk (after SEKFORMAT and LESEPCFILE); `report` receives the check's
// findings when given.
SectorMap mapSectors(const AtariDisk& disk, CheckReport* report = nullptr);

}  // namespace korvel::disk::inline doctor

#pragma once
// Health check of a DOS 2 / MyDOS disk, read-only: the directory tree, every file's sector
// chain, the sectors each file, directory and system area holds, and the VTOC bitmap.
//
// A sector belongs to the first holder that claims it: the boot sectors (1-3), the VTOC (360,
// and 1024 on a DOS 2.5 enhanced-density disk), the directories (the sectors they read, and
// the rest of their eight), then the files in directory order. A second claim is a cross-link.
// Entries past a directory's end mark come last: their chains hold the sectors nobody else
// holds (their data, hidden by a damaged directory byte), without a cross-link of their own.
//
// The work is bounded by the disk, not by its entries: every sector is followed once, entries
// that run into a chain followed before share its tail (one finding for the first of them, one
// summary for the rest), and each kind of finding is listed MAX_LISTED_FINDINGS times at most,
// the rest counted in one summary.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/vtoc_bitmap.h"
#include "disk/image/large_buffer.h"

namespace korvel::disk::inline dos2 {

enum class FindingKind {
    NoDos,             // the disk is too small for a DOS 2 directory
    BadStart,          // an entry's first sector lies outside the disk
    DirectoryOutside,  // a directory sector lies outside the disk
    DirectoryShared,   // a subdirectory entry opens a directory that another entry opens
    DirectoryBudget,   // the walk stopped: more directory sectors than any disk holds
    ChainLoop,         // the chain comes back to one of its own sectors
    ChainLeaves,       // the chain points past the last sector
    ChainShort,        // the chain ends before the directory's sector count
    CountDiffers,      // the chain is longer than the directory's sector count
    CrossLink,         // sectors claimed by two holders
    CrossLinkMore,     // more entries running into the same shared sectors
    FileNumber,        // DOS 2 file number in the link bytes differs from the entry's slot
    ByteCount,         // a sector's byte count is larger than its data area
    UsedMarkedFree,    // sectors a holder uses that the VTOC marks free
    LostSectors,       // sectors the VTOC marks used that nothing holds
    FreeCount,         // the VTOC's free count differs from its bitmap
    PastEndMark,       // entries past a directory's end mark (path: the directory, other: their
                       // names, actual: how many, sectors: what their chains hold)
    TooDeep,           // a subdirectory nested deeper than MAX_DIRECTORY_DEPTH (actual: its depth)
    MoreFindings,      // findings of one kind beyond MAX_LISTED_FINDINGS, counted
    // SpartaDOS
    LengthBeyondMap,  // the entry's length needs more data sectors than its maps hold
    MapBeyondLength,  // the maps hold more data sectors than the entry's length needs
    BitmapOutside,    // a bitmap sector lies outside the disk
    BitmapUsedFree,   // sectors a holder uses that the bitmap marks free
    BitmapLost,       // sectors the bitmap marks used that nothing holds
    // DOS 2.0S / 2.5 / MyDOS boot sectors (see dos_boot_sectors.h)
    BootDensity,   // they read DOS.SYS with another sector size than the disk's
    BootNoDosSys,  // they load DOS.SYS, but the root directory holds none
    BootPointer,   // they load DOS.SYS from a sector that is not its first
    BootReach,     // DOS.SYS's chain runs past the sectors their code can read
};

// Findings of one kind listed at most; a crafted disk could otherwise give one per entry.
inline constexpr int32_t MAX_LISTED_FINDINGS = 256;

struct Finding {
    FindingKind kind = FindingKind::NoDos;
    std::string path;              // the entry or holder concerned ("" for the whole disk)
    std::string other;             // CrossLink: the other holder; MoreFindings: the kind's key
    std::vector<int32_t> sectors;  // the sectors concerned, ascending or in chain order (of a
                                   // long shared chain only the first ones)
    int32_t expected = 0;          // directory count, entry slot, VTOC free count, sectors
                                   // shared (CrossLinkMore), sectors a length needs
    int32_t actual = 0;            // chain length, file number found, bitmap free count, sectors
                                   // shared (CrossLink), entries or findings not listed (*More*),
                                   // sectors mapped
};

struct CheckReport {
    std::vector<Finding> findings;
    bool bitmapChecked = false;  // false: the VTOC layout is unknown, no bitmap findings
    uint8_t vtocCode = 0;        // byte 0 of sector 360
    int32_t files = 0;           // file entries checked
    int32_t directories = 0;     // directories walked, the root included

    bool healthy() const { return findings.empty(); }
};

// Checks the open disk (after SEKFORMAT and LESEPCFILE); never changes it.
CheckReport checkDisk(const AtariDisk& disk);

// Holders of sectors in SectorHolders: a file entry's index in the tree, or one of these for
// the system areas and the directories (directory d is HOLDER_DIRECTORY - d).
inline constexpr int32_t HOLDER_NOBODY = -1;
inline constexpr int32_t HOLDER_BOOT = -2;
inline constexpr int32_t HOLDER_VTOC = -3;
inline constexpr int32_t HOLDER_DIRECTORY = -4;

// Who holds each sector, as the check found it: the table its findings come from, kept for the
// sector map and the search for deleted files.
struct SectorHolders {
    DirectoryTree tree;
    VtocBitmap vtoc;
    std::vector<bool> claimed;    // index = sector number, 0..SEK_MAX
    ZeroedVector<int32_t> owner;  // the first holder of a claimed sector
    std::vector<bool> shared;     // claimed by a second holder too (a cross-link)

    int32_t holderOf(int32_t s) const {
        const auto i = static_cast<std::size_t>(s);
        return s >= 0 && i < claimed.size() && claimed[i] ? owner[i] : HOLDER_NOBODY;
    }
    bool isShared(int32_t s) const {
        return s >= 0 && static_cast<std::size_t>(s) < shared.size() &&
               shared[static_cast<std::size_t>(s)];
    }
};

// checkDisk, and the holder table it was built from in `holders`.
CheckReport checkDisk(const AtariDisk& disk, SectorHolders& holders);

// The findings about DOS 2.0S / 2.5 / MyDOS boot sectors and the DOS.SYS they load. The
// writer's check leaves them out (see disk_edit_check.h): DOS itself writes, deletes and
// renames files without looking at its boot sectors.
std::vector<Finding> bootSectorFindings(const AtariDisk& disk, const DirectoryTree& tree);
inline bool isBootFinding(FindingKind kind) {
    return kind == FindingKind::BootDensity || kind == FindingKind::BootNoDosSys ||
           kind == FindingKind::BootPointer || kind == FindingKind::BootReach;
}

// The DirectoryShared finding of a subdirectory entry for which opensSharedDirectory holds.
Finding sharedDirectoryFinding(const DirectoryTree& tree, int32_t entry);

// Stable name of a finding kind for scripts ("chain_loop", "cross_link", ...).
std::string_view findingKey(FindingKind kind);
// One line describing the finding ("GAMES>PACMAN.COM: chain loops back to sector 45").
std::string findingText(const Finding& finding);
// Sectors as ascending ranges: "4-6, 9" (at most `limit` ranges, then ", ...").
std::string sectorRanges(std::vector<int32_t> sectors, std::size_t limit = 8);

}  // namespace korvel::disk::inline dos2

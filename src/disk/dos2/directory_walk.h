#pragma once
// The whole directory tree of a DOS 2 / MyDOS disk, read raw: every entry with its slot, flag,
// counts and the 11 name bytes as stored (no character filter), and every subdirectory.
//
// The walk reads entries exactly as the Atari list does (8 entries per 128 bytes, the second
// half of a 256-byte sector only when it holds entries, a zero flag ends the directory) but
// has no 128-row limit and no depth limit. It is safe on damaged disks: every directory sector
// is read at most once, a subdirectory whose first sector is already a directory is not walked
// again, and the total work is bounded by DIRECTORY_SECTOR_BUDGET.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disk/atari_disk.h"

namespace korvel::disk::inline dos2 {

// More directory sectors than any real disk holds (MyDOS addresses at most 65535 sectors).
inline constexpr int32_t DIRECTORY_SECTOR_BUDGET = 65536;
// Subdirectories nested at most: the path stack of the listing has 16 levels, the root and 15
// subdirectories below it. The writer makes none deeper and the check reports deeper ones.
inline constexpr int32_t MAX_DIRECTORY_DEPTH = STAPEL_LEVELS - 1;

// What an entry holds, as its file system's flags say.
enum class EntryType : uint8_t { File, Directory };

// One directory entry as stored.
struct RawEntry {
    int32_t directory = 0;    // index in DirectoryTree::dirs of the directory holding it
    int32_t slot = 0;         // position among that directory's entries (the DOS 2 file number)
    int32_t entrySector = 0;  // sector the entry is stored in
    uint8_t flag = 0;
    uint16_t sectors = 0;  // sector count (bytes 1-2)
    uint16_t start = 0;    // first sector (bytes 3-4)
    std::array<uint8_t, 11> name{};
    int32_t opens = -1;  // subdirectory: index of the directory at its start sector, -1 none
    EntryType type = EntryType::File;
    int64_t bytes = -1;  // length in bytes where the file system records it (-1: it does not)
    bool hasStamp = false;
    std::array<uint8_t, 6> stamp{};  // day, month, year (two digits), hour, minute, second

    bool isDirectory() const { return type == EntryType::Directory; }
    bool isFile() const { return type == EntryType::File; }
};

enum class DirectoryEnd {
    Normal,         // zero flag or all sectors read
    OutsideDisk,    // a sector of the directory lies outside the disk
    SharedSectors,  // a sector was already read as part of another directory
    Budget          // DIRECTORY_SECTOR_BUDGET used up
};

// One directory: the root (index 0, sectors 361-368) or a subdirectory.
struct DirectoryNode {
    int32_t first = 0;
    int32_t size = 0;        // sectors, as the opening entry says
    int32_t openedBy = -1;   // index in DirectoryTree::entries of the entry; -1 for the root
    int32_t depth = 0;       // 0 for the root
    int32_t firstEntry = 0;  // its entries are entries[firstEntry .. firstEntry+entryCount-1]
    int32_t entryCount = 0;
    int32_t sectorsRead = 0;  // directory sectors the walk read (at most `size`)
    DirectoryEnd end = DirectoryEnd::Normal;
    int32_t endSector = 0;  // the sector that ended the walk when `end` is not Normal
};

struct DirectoryTree {
    std::vector<DirectoryNode> dirs;
    std::vector<RawEntry> entries;
    // Entries at or after a directory's end mark (a zero flag) that still look like files or
    // subdirectories: DOS no longer lists them, but their sectors hold their data (one damaged
    // flag byte hides every entry after it). Not walked into; see pastEndEntry.
    std::vector<RawEntry> pastEnd;

    // Listed name of an entry, trimmed, with characters filtered for display
    // ("GAMES", "PACMAN.COM"); a name of spaces only shows as "?".
    std::string displayName(int32_t entry) const;
    // Display path from the root, names joined with ">" ("GAMES>PACMAN.COM").
    std::string displayPath(int32_t entry) const;
    // Display path of a directory: "" for the root, else the path of its entry.
    std::string directoryPath(int32_t dir) const;
    // Listed name of an entry past a directory's end mark.
    std::string pastEndName(int32_t index) const;
    // True for a subdirectory entry that opens a directory another entry opened first (a loop
    // or a shared directory on a damaged disk).
    bool opensSharedDirectory(int32_t entry) const;
};

// True when the 16 bytes of a directory slot at or after the end mark look like an entry DOS
// wrote: a file or subdirectory flag, or a zero flag (the damaged byte itself) before a name DOS
// can hold; and a first sector on a disk of `lastSector` sectors. Never-used slots are zero.
bool pastEndEntry(std::span<const uint8_t> slot, int32_t lastSector);

// Reads the tree of the open disk, breadth first: dirs[0] is the root, a directory's
// subdirectories come after it. Deleted and unknown entries are skipped as in the listing.
DirectoryTree walkDirectories(const AtariDisk& disk);

// Mask of the first link byte of a file with flag `flag`: 255 when the disk has more than 1040
// sectors or the file is a MyDOS file with plain sector numbers (flag bit 0x04), else 3.
uint8_t linkMaskFor(const AtariDisk& disk, uint8_t flag);

// How a file's sector chain ended.
enum class ChainEnd { Normal, Broken, Looped, BadStart };

// Every data byte of a file entry's chain, without a size limit (as the "get" command reads it),
// and how the chain ended.
struct FileContent {
    std::vector<uint8_t> bytes;
    ChainEnd end = ChainEnd::Normal;
};
FileContent readEntry(const AtariDisk& disk, const RawEntry& entry);

}  // namespace korvel::disk::inline dos2

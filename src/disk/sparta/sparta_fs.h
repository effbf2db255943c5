#pragma once
// SpartaDOS / BW-DOS file system, read only.
//
// Boot sector 1: byte 7 = 0x80; bytes 9-10 the first sector map of the main directory; 11-12
// total sectors; 13-14 free sectors; 15 number of bitmap sectors; 16-17 first bitmap sector;
// 22-29 volume name; 31 sector size (0 means 256); 32 file-system version; 38 volume sequence
// number; 39 volume random number.
//
// A file is a chain of sector maps: each map holds the next map (bytes 0-1), the previous map
// (2-3), then the file's data sectors, 2 bytes each (0 is a hole that reads as zero bytes). Data
// sectors carry data only. A directory is a file of 23-byte entries: flags (0x08 in use, 0x10
// deleted, 0x20 subdirectory; 0 ends the directory), first map (2), length (3), name (8),
// extension (3), date (day, month, year), time (hour, minute, second). Its first entry
// describes the directory itself; its length field is the directory's length.
//
// The bitmap has one bit per sector from sector 0 on (bit 7 of the first byte), set = free.
//
// Every reader here is bounded on damaged disks: a map chain visits each map once, a file never
// gives more than its length, and the directory walk reads each sector at most once.
#include <cstdint>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/dos2/directory_walk.h"

namespace korvel::disk::inline sparta {

inline constexpr uint8_t SPARTA_IN_USE = 0x08;
inline constexpr uint8_t SPARTA_DELETED = 0x10;
inline constexpr uint8_t SPARTA_SUBDIRECTORY = 0x20;
inline constexpr int32_t SPARTA_ENTRY = 23;  // bytes of a directory entry

// The file-system fields of the boot sector, as stored.
struct SpartaBoot {
    int32_t mainMap = 0;        // first sector map of the main directory
    int32_t totalSectors = 0;   // as the boot sector says
    int32_t freeSectors = 0;    // as the boot sector says
    int32_t bitmapSectors = 0;  // number of bitmap sectors
    int32_t firstBitmap = 0;
    int32_t sectorSize = 0;  // 128, 256 or 512 (byte 31: 0 means 256, 1 means 512)
    uint8_t version = 0;     // file-system version byte (0x20 for 2.0)
    uint8_t sequence = 0;
    uint8_t random = 0;
    std::string volume;  // 8 bytes as stored
};

// Why a SpartaDOS disk cannot be read at all.
enum class SpartaFault {
    None,
    SectorSize,  // the boot sector's sector size is not the image's
    MainMap      // the main directory's first map lies outside the disk
};

// The boot sector's fields; all zero when sector 1 cannot be read.
SpartaBoot readSpartaBoot(const AtariDisk& disk);
// The first fault that keeps the disk's files from being read; None when they can be.
SpartaFault spartaFault(const AtariDisk& disk, const SpartaBoot& boot);

// A file's map chain as walked.
struct SpartaMaps {
    std::vector<int32_t> maps;  // map sectors in chain order
    std::vector<int32_t> data;  // data sector numbers in order (0 = hole), as the maps hold them
    ChainEnd end = ChainEnd::Normal;  // Broken: a map outside the disk; Looped: a map again
    int32_t endSector = 0;            // the map sector that ended the walk, when not Normal
};

// Walks the map chain from `firstMap`, stopping once `slots` data entries are gathered (a
// negative `slots` walks the whole chain). A first map outside the disk gives BadStart.
SpartaMaps walkSpartaMaps(const AtariDisk& disk, int32_t firstMap, int64_t slots = -1);

// Data bytes of a SpartaDOS sector: the boot sector size of the disk.
int32_t spartaSectorSize(const AtariDisk& disk);

// The `length` bytes of the file whose chain starts at `firstMap`. Broken when the maps end
// before the length, or a data sector lies outside the disk (the bytes read so far are kept);
// an empty file reads nothing at all.
FileContent readSpartaFile(const AtariDisk& disk, int32_t firstMap, int64_t length);

// Every directory and in-use entry, breadth first from the main directory (dirs[0]). Deleted
// entries are skipped. A subdirectory whose first map is already a walked directory is not
// walked again (`opens` names that one); a directory whose sectors another directory holds
// ends there (SharedSectors); the whole walk reads at most DIRECTORY_SECTOR_BUDGET sectors.
// DirectoryNode::size is the directory's length in bytes.
DirectoryTree walkSpartaTree(const AtariDisk& disk);

// The free bits of the bitmap for sectors 1..total (bounded by the disk); `outside` is set when
// a bitmap sector lies outside the disk (the bits it would hold count as unknown: not free).
struct SpartaBitmap {
    std::vector<bool> free;  // index = sector number, 0..total
    int32_t freeCount = 0;
    int32_t outsideSector = 0;  // the first bitmap sector outside the disk, 0 when none
};
SpartaBitmap readSpartaBitmap(const AtariDisk& disk, const SpartaBoot& boot);

}  // namespace korvel::disk::inline sparta

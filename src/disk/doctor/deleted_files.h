#pragma once
// Deleted files of a DOS 2 / MyDOS disk that may still be brought back. DOS deletes a file by
// setting its entry's flag to 0x80 and marking its sectors free: name, sector count, first
// sector and the chain itself stay until something else takes the sectors. Only what can be
// proved the file's is called so: a sector nobody holds, carrying the entry's file number in
// its link bytes (DOS 2 numbering), with a byte count that fits, on a chain that ends where the
// entry's count says.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/dos2/disk_check.h"

namespace korvel::disk::inline doctor {

inline constexpr uint8_t DELETED_FLAG = 0x80;  // what DOS 2 and MyDOS leave in a deleted entry

// How sure a recovery is.
enum class Recovery {
    Whole,    // the whole chain is the file's and free: it can be made a file again
    Partial,  // the first `sectors` are the file's; the rest was taken or cannot be proved
    None,     // not even the first sector is provably the file's
};

// Why the proof of a chain stopped short of Whole.
enum class DeletedStop {
    None,        // whole
    NoChain,     // the entry names no first sector, or none on the disk
    Held,        // the sector belongs to a file, a directory or the system now
    FileNumber,  // its link bytes carry another file's number
    ByteCount,   // its byte count is larger than a sector holds
    Loops,       // the chain comes back to one of its own sectors
    Short,       // the chain ends before the entry's count
    Long,        // the chain goes on past the entry's count
    MarkedUsed,  // the chain is whole but the VTOC marks some of it in use (or has no bitmap)
};

struct DeletedFile {
    int32_t directory = 0;  // index in the tree's dirs
    std::string path;       // display path ("GAMES>OLD.COM")
    int32_t slot = 0;       // the entry's slot: its DOS 2 file number
    int32_t entrySector = 0;
    std::array<uint8_t, 11> name{};
    int32_t count = 0;  // sector count as the entry says
    int32_t start = 0;  // first sector
    // The chain's sectors that are provably the file's, from the first on.
    std::vector<int32_t> sectors;
    int32_t stopSector = 0;  // the sector where the proof stopped (0: none, or past the chain)
    DeletedStop stop = DeletedStop::None;
    Recovery recovery = Recovery::None;
};

// Every deleted entry in the first halves of the directory sectors the check's tree read,
// directory order. `holders` from checkDisk on the same disk.
std::vector<DeletedFile> findDeletedFiles(const AtariDisk& disk, const SectorHolders& holders);

// The data bytes of the sectors provably the file's, in chain order.
std::vector<uint8_t> deletedFileBytes(const AtariDisk& disk, const DeletedFile& file);

// "whole", "partial", "none".
std::string_view recoveryKey(Recovery recovery);
// "held", "file_number", ... ("" for None).
std::string_view deletedStopKey(DeletedStop stop);

}  // namespace korvel::disk::inline doctor

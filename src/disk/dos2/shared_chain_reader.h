#pragma once
// Reads the files of one disk so that no sector is read twice: a file whose chain runs into a
// sector an earlier file read is not read further and names that file. Crafted disks hold
// hundreds of thousands of entries on one chain of the whole disk; read one by one they would
// give the disk's bytes again for each, so the work of reading every file is bounded by the
// disk, not by its entries.
#include <cstdint>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/dos2/directory_walk.h"

namespace korvel::disk::inline dos2 {

struct SharedRead {
    FileContent content;      // the file's bytes; up to the shared sector when it runs into an
                              // earlier file
    int32_t sharedFrom = 0;   // the first sector an earlier file read; 0 when none
    int32_t sharedWith = -1;  // that file's entry index
};

class SharedChainReader {
public:
    explicit SharedChainReader(const AtariDisk& disk) : disk_(disk) {}

    // Reads entry `index` (a file) as readEntry does, unless its chain reaches a sector an
    // earlier read took with the same link mask.
    SharedRead read(const RawEntry& entry, int32_t index);
    // The rest of a file that read() stopped at a shared sector: its chain followed on from
    // r.sharedFrom, each sector once (a loop ends it), the bytes appended to the file's own in
    // r.content, so the file has what readEntry gives. At most `limit` bytes are added: false, with
    // the bytes cut there, when the rest is longer.
    bool readRest(const RawEntry& entry, int32_t index, SharedRead& r, int64_t limit);

private:
    const AtariDisk& disk_;
    std::vector<int32_t> readBy_[2];  // per link mask (3, 255): the entry that read each sector
    std::vector<int32_t> restBy_;     // the entry whose rest last passed each sector
};

}  // namespace korvel::disk::inline dos2

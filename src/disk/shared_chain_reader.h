#pragma once
// Reads the files of one disk so that no sector is read twice: a file whose chain runs into a
// sector an earlier file read is not read further and names that file. Crafted disks hold
// hundreds of thousands of entries on one chain of the whole disk; read one by one they would
// give the disk's bytes again for each, so the work of reading every file is bounded by the
// disk, not by its entries.
#include <cstdint>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/directory_walk.h"

namespace korvel::disk {

struct SharedRead {
    FileContent content;      // the file's bytes; empty when it runs into an earlier file
    int32_t sharedFrom = 0;   // the first sector an earlier file read; 0 when none
    int32_t sharedWith = -1;  // that file's entry index
};

class SharedChainReader {
public:
    explicit SharedChainReader(const AtariDisk& disk) : disk_(disk) {}

    // Reads entry `index` (a file) as readEntry does, unless its chain reaches a sector an
    // earlier read took with the same link mask.
    SharedRead read(const RawEntry& entry, int32_t index);

private:
    const AtariDisk& disk_;
    std::vector<int32_t> readBy_[2];  // per link mask (3, 255): the entry that read each sector
};

}  // namespace korvel::disk

#pragma once
// Health check of a SpartaDOS disk, read-only: the directory tree, every map chain (loops, maps
// or data sectors outside the disk), each entry's length against its maps, sectors held twice,
// and the bitmap against what the files and directories hold.
//
// Holders claim sectors in this order: the boot sectors (1-3), the bitmap sectors, the
// directories (their maps and data sectors), then the files in directory order. A second claim
// is a cross-link. The last sector of the disk may be marked in use without a holder (the real
// disks do so), so it never counts as lost.
#include "disk/atari_disk.h"
#include "disk/dos2/disk_check.h"

namespace korvel::disk::inline sparta {

// Checks the open SpartaDOS disk; never changes it.
CheckReport checkSpartaDisk(const AtariDisk& disk);

}  // namespace korvel::disk::inline sparta

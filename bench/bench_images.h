#pragma once
// The disks the benchmarks work on, made with the test image builder.
#include <cstdint>

#include "support/disk_image_builder.h"

namespace korvel::bench {

// A DOS 2 disk of `sectors` sectors with a full root directory (64 files of 1 to 12 sectors).
test::DiskImageBuilder listedDisk(int32_t sectors, int32_t sectorSize = 128);
// A 720-sector disk filled to the last free sector with files of 2 to 60 sectors.
test::DiskImageBuilder fullDisk();
// A 720-sector disk holding one file of 32768 bytes, BIG.DAT.
test::DiskImageBuilder disk32k();
// The largest MyDOS disk, 65535 sectors of 256 bytes, nearly full and sound: 30 subdirectories
// of 64 files of 33 sectors each.
test::DiskImageBuilder largestDisk();
// A 720-sector disk holding PROGRAM.COM, a binary load file of 32 KiB in all: one segment of
// code blocks (register stores, subroutine calls, loops) and data tables, and its run address.
test::DiskImageBuilder programDisk32k();

}  // namespace korvel::bench

#pragma once
// Free sectors as the disk's own DOS reports them: the count at bytes 3-4 of the VTOC (sector
// 360), plus on a DOS 2.5 enhanced-density disk the count of sectors 721-1023 that its second
// VTOC (sector 1024, bytes 122-123) keeps (a blank DOS 2.5 disk: 707 + 303 = 1010). Every
// figure of free sectors that korvel-cli and the Disk menu's messages give is this one.
#include <cstdint>
#include <span>

#include "disk/atari_disk.h"
#include "disk/image/disk_image.h"

namespace korvel::disk::inline dos2 {

// From the VTOC sector and, when the disk has one, sector 1024 (empty spans for missing
// sectors); -1 when the VTOC cannot be read.
int32_t dosFreeSectors(std::span<const uint8_t> vtoc, std::span<const uint8_t> vtoc2,
                       int32_t sectorCount);
// Of the disk open for reading (a SpartaDOS disk has no VTOC: -1).
int32_t dosFreeSectors(const AtariDisk& disk);
// Of an image held for changing.
int32_t dosFreeSectors(const DiskImage& image);

}  // namespace korvel::disk::inline dos2

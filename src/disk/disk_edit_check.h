#pragma once
// The health check of an image held in memory, for the writer: a changed image is checked
// before it is written, and compared with the check of the image it came from.
#include "disk/disk_check.h"
#include "disk/disk_image.h"

namespace korvel::disk {

// checkDisk on the image's sectors.
CheckReport checkImage(const DiskImage& image);

// True when `after` holds more findings of some kind than `before`: the change made the disk
// worse (a damaged disk may stay as damaged as it was). File numbers that show in sectors two
// files shared before (after one of them was deleted) are old damage and do not count.
bool worseThan(const CheckReport& after, const CheckReport& before);

}  // namespace korvel::disk

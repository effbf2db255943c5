#pragma once
// The health check of an image held in memory, for the writer: a changed image is checked
// before it is written, and compared with the check of the image it came from.
#include "disk/dos2/disk_check.h"
#include "disk/image/disk_image.h"

namespace korvel::disk::inline dos2 {

// checkDisk on the image's sectors, without the findings about boot sectors: the writer changes
// files as DOS does, whatever its boot sectors load.
CheckReport checkImage(const DiskImage& image);

// True when the change made the disk worse: for some kind of finding, `after` names a sector
// that `before` did not name for that kind, or holds more findings that name no sector. A
// damaged disk may stay as damaged as it was, whichever entry the check now blames for it
// (replacing one of two files that share a sector moves the finding to the other one), and
// file numbers that show in sectors two files shared before are old damage too, and so are
// sectors of files past a directory's end mark that nothing holds once a new entry takes the
// slot of one of them.
bool worseThan(const CheckReport& after, const CheckReport& before);

}  // namespace korvel::disk::inline dos2

#pragma once
// The file system of an open disk behind one small interface: the whole directory tree, every
// byte of a file, and the health check. readerFor picks the DOS 2 / MyDOS reader or the
// SpartaDOS one by the boot sector, so a caller that lists, reads and checks through it needs
// to know neither layout.
#include <memory>

#include "disk/atari_disk.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_check.h"

namespace korvel::disk {

class DiskReader {
public:
    virtual ~DiskReader() = default;
    // Every directory and listed entry, breadth first from the root (dirs[0]); bounded on a
    // damaged disk (see walkDirectories, walkSpartaTree).
    virtual DirectoryTree walk() const = 0;
    // Every data byte of a file entry of walk()'s tree, and how its chain ended.
    virtual FileContent read(const RawEntry& entry) const = 0;
    // The health report of the disk.
    virtual CheckReport check() const = 0;
    // Free sectors as the disk records them (DOS 2: the VTOC's count; SpartaDOS: the bitmap's
    // free bits); -1 when they cannot be read.
    virtual int32_t freeSectors() const = 0;
};

// The reader for the open disk's file system: SpartaDOS when SPARTA is set, else DOS 2. The
// disk must outlive the reader.
std::unique_ptr<DiskReader> readerFor(const AtariDisk& disk);

}  // namespace korvel::disk

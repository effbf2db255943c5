#pragma once
// Which file system a disk holds, told from the tables that file system keeps: SpartaDOS's boot
// sector, the DOS VTOC (sector 360) and the directory behind it (361-368). A disk whose tables
// do not fit together holds none (a boot disk, or one of a DOS this reader does not know), and
// nothing is then read from those sectors as a VTOC or a directory.
#include <cstdint>
#include <string_view>

#include "disk/atari_disk.h"

namespace korvel::disk::inline probe {

enum class FileSystem { None, Dos1, Dos2, Dos25, MyDos, Sparta, LiteDos };

struct FileSystemProbe {
    FileSystem fs = FileSystem::None;
    uint8_t version = 0;  // SpartaDOS: the boot sector's version byte; DOS: the VTOC's code
    // DOS 2 boot sectors and a DOS 2 directory of files, but sector 360 holds no DOS VTOC (it
    // was overwritten): the disk is named after the directory and its VTOC is not read.
    bool vtocDamaged = false;
};

FileSystemProbe probeFileSystem(const AtariDisk& disk);

// "none", "dos1", "dos2", "dos25", "mydos", "sparta", "litedos".
std::string_view fileSystemKey(FileSystem fs);

// True when the file system keeps a free count the reader can take (not LiteDOS, not none,
// not a damaged VTOC).
bool recordsFreeCount(FileSystem fs);
bool recordsFreeCount(const FileSystemProbe& probe);

// True when sector 1 starts as DOS 2.0S's and 2.5's boot sectors do: 3 sectors to $0700, init
// $1540 (MyDOS's run their init elsewhere).
bool hasDos2BootSectors(const AtariDisk& disk);

}  // namespace korvel::disk::inline probe

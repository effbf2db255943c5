#pragma once
// The reader of a disk without a file system: its tree is empty, or holds the one program a
// known loader carries (named after the loader, "KBOOT.XEX"); nothing is checked, and it
// records no free count.
#include <memory>
#include <optional>

#include "disk/disk_reader.h"
#include "disk/probe/file_system_probe.h"
#include "disk/probe/known_loaders.h"

namespace korvel::disk::inline probe {

std::unique_ptr<DiskReader> bootDiskReader(const AtariDisk& disk,
                                           std::optional<LoaderFinding> loader);

// The reader for a disk of the probed file system: the DOS 2 / MyDOS or SpartaDOS reader, or
// the boot disk reader for none. A damaged VTOC records no free count.
std::unique_ptr<DiskReader> readerForFileSystem(const AtariDisk& disk,
                                                const FileSystemProbe& fileSystem,
                                                std::optional<LoaderFinding> loader);

}  // namespace korvel::disk::inline probe

#pragma once
// What a disk is: its file system, its boot header and a known loader that carries a program.
#include <optional>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/probe/boot_header.h"
#include "disk/probe/file_system_probe.h"
#include "disk/probe/known_loaders.h"

namespace korvel::disk::inline probe {

struct DiskIdentity {
    FileSystemProbe fileSystem;
    BootHeader boot;
    std::optional<LoaderFinding> loader;  // only on a disk without a file system
};

DiskIdentity identifyDisk(const AtariDisk& disk);

// The image's bytes as an ATR stores them: every sector in order, sectors 1-3 of a
// double-density disk 128 bytes long; it ends at the first sector the image lacks.
std::vector<uint8_t> diskBody(const AtariDisk& disk);

// The program a loader carries (the bytes the image holds of it).
std::vector<uint8_t> loaderProgram(const AtariDisk& disk, const LoaderFinding& loader);

}  // namespace korvel::disk::inline probe

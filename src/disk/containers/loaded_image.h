#pragma once
// An ATR or XFD image file read for what it holds, also when it is shorter or longer than its
// header says: the sectors the file holds in full stay readable, and the extent says what is
// missing or left over. For readers only; a writer takes only exact images (disk_image.h).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disk/image/disk_image.h"

namespace korvel::disk::inline containers {

struct ImageExtent {
    int32_t claimedSectors = 0;  // the sectors the header describes (XFD: the nearest size)
    int32_t presentSectors = 0;  // sectors the file holds in full, from sector 1 on
    int64_t missingBytes = 0;    // bytes of the claimed sectors the file lacks
    int64_t extraBytes = 0;      // bytes after the last claimed sector
    bool complete() const { return missingBytes == 0 && extraBytes == 0; }
};

struct LoadedImage {
    Container container = Container::Atr;
    std::array<uint8_t, 16> header{};
    int32_t sectorSize = 128;
    bool shortBoot = false;        // 256-byte sectors, sectors 1-3 stored with 128 bytes
    std::vector<uint8_t> records;  // presentSectors records of sectorSize bytes
    ImageExtent extent;
};

// The image in `bytes`: an ATR when it starts with 0x96 0x02, else an XFD when `xfd` or its
// size is one an XFD has (at least one sector). nullopt for anything else, and for an ATR sector
// size other than 128, 256 or 512.
std::optional<LoadedImage> loadImage(std::span<const uint8_t> bytes, bool xfd);

// The sectors the image holds in full as an exact image (for writing a plain ATR).
DiskImage presentImage(const LoadedImage& image);

}  // namespace korvel::disk::inline containers

// Telling a disk for what it is.
#include "disk/probe/disk_identity.h"

namespace korvel::disk::inline probe {

// Offsets into this array are what LoaderFinding::programAt counts in, so the 128-byte cut of the
// first three sectors matters: with it, sector 4 starts at byte 384 at either density.
std::vector<uint8_t> diskBody(const AtariDisk& disk) {
    std::vector<uint8_t> body;
    for (int32_t n = 1; n <= disk.SEK_MAX; ++n) {
        const auto s = disk.sector(n);
        if (s.empty()) break;
        // Sectors 1-3 of a double-density disk are 128 bytes long on the drive.
        const std::size_t size = disk.DD && n <= 3 ? BOOT_SECTOR_BYTES : s.size();
        body.insert(body.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return body;
}

DiskIdentity identifyDisk(const AtariDisk& disk) {
    DiskIdentity id;
    id.fileSystem = probeFileSystem(disk);
    id.boot = readBootHeader(disk);
    // The whole-disk copy is made only when no file system was found. The finding keeps an offset,
    // not a pointer, so it stays valid once body is gone.
    if (id.fileSystem.fs == FileSystem::None) {
        const std::vector<uint8_t> body = diskBody(disk);
        id.loader = findLoader({id.boot, body});
    }
    return id;
}

std::vector<uint8_t> loaderProgram(const AtariDisk& disk, const LoaderFinding& loader) {
    const std::vector<uint8_t> body = diskBody(disk);
    // Tested before the iterator is formed, as moving past the end would be undefined.
    if (loader.programAt >= body.size()) return {};
    const auto from = body.begin() + static_cast<std::ptrdiff_t>(loader.programAt);
    const auto n = std::min<int64_t>(loader.presentBytes, body.end() - from);
    return {from, from + static_cast<std::ptrdiff_t>(n)};
}

}  // namespace korvel::disk::inline probe

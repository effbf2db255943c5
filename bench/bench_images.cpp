#include "bench_images.h"

#include <string>
#include <vector>

namespace korvel::bench {

namespace {

std::vector<uint8_t> pattern(std::size_t n) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

std::string fileName(int i) {
    return "FILE" + std::to_string(i);
}

}  // namespace

test::DiskImageBuilder listedDisk(int32_t sectors, int32_t sectorSize) {
    test::DiskImageBuilder b(sectors, sectorSize);
    // The DOS 2 root directory holds 8 sectors of 8 entries.
    for (int i = 0; i < 64; ++i) {
        const std::size_t size = static_cast<std::size_t>(b.dataPerSector() * (1 + i % 12) - 1);
        b.addFile(fileName(i), i % 2 ? "COM" : "TXT", pattern(size));
    }
    return b;
}

test::DiskImageBuilder fullDisk() {
    test::DiskImageBuilder b(720, 128);
    int free = 707;  // DOS 2.0S: sectors 4..719 less the VTOC and the root directory
    for (int i = 0; i < 64 && free > 0; ++i) {
        const int sectors = i == 63 ? free : std::min(free, 2 + (i * 13) % 59);
        // One byte short of full sectors, so each file takes exactly `sectors` sectors.
        b.addFile(fileName(i), "DAT", pattern(static_cast<std::size_t>(sectors * 125 - 1)));
        free -= sectors;
    }
    return b;
}

test::DiskImageBuilder disk32k() {
    test::DiskImageBuilder b(720, 128);
    b.addFile("BIG", "DAT", pattern(32768));
    return b;
}

test::DiskImageBuilder largestDisk() {
    test::DiskImageBuilder b(65535, 256);
    const std::vector<uint8_t> data = pattern(33 * 253);
    for (int d = 0; d < 30; ++d) {
        const int32_t dir = b.addDirectory("DIR" + std::to_string(d));
        for (int i = 0; i < 64; ++i)
            b.addFile(fileName(i), "DAT", data, test::FileOptions().inDir(dir).mydos());
    }
    return b;
}

}  // namespace korvel::bench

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

test::DiskImageBuilder programDisk32k() {
    constexpr uint16_t START = 0x2000;
    constexpr std::size_t SIZE = 32768 - 12;  // FF FF, two headers and the run address
    std::vector<uint8_t> seg;
    while (seg.size() + 96 < SIZE) {
        const auto at = static_cast<uint16_t>(START + seg.size());
        const auto next = static_cast<uint16_t>(at + 96);
        // LDA table,X / STA COLBK / LDA SAVMSC / JSR next block / DEX / BNE start, NOPs, 64 data
        // bytes, which a branch (BEQ to the next block) skips
        const uint8_t lo = static_cast<uint8_t>(at + 32), hi = static_cast<uint8_t>((at + 32) >> 8);
        // clang-format off
        const std::vector<uint8_t> code = {0xBD, lo, hi, 0x8D, 0x1A, 0xD0, 0xA5, 0x58, 0x20,
                                           static_cast<uint8_t>(next),
                                           static_cast<uint8_t>(next >> 8),
                                           0xCA, 0xD0, 0xF2, 0xF0, 0x50};
        // clang-format on
        seg.insert(seg.end(), code.begin(), code.end());
        seg.resize(seg.size() + 16, 0xEA);  // NOPs up to the table
        for (int i = 0; i < 64; ++i) seg.push_back(static_cast<uint8_t>(i * 37 + seg.size()));
        seg.resize(static_cast<std::size_t>(next - START), 0x00);
    }
    seg.resize(SIZE, 0x00);
    std::vector<uint8_t> file = {0xFF, 0xFF, static_cast<uint8_t>(START),
                                 static_cast<uint8_t>(START >> 8)};
    const auto end = static_cast<uint16_t>(START + SIZE - 1);
    file.insert(file.end(), {static_cast<uint8_t>(end), static_cast<uint8_t>(end >> 8)});
    file.insert(file.end(), seg.begin(), seg.end());
    file.insert(file.end(), {0xE0, 0x02, 0xE1, 0x02, static_cast<uint8_t>(START),
                             static_cast<uint8_t>(START >> 8)});
    test::DiskImageBuilder b(720, 128);
    b.addFile("PROGRAM", "COM", file);
    return b;
}

}  // namespace korvel::bench

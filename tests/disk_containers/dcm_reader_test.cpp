// DiskComm archives: every density and sector type read back to the image it was made from;
// damaged archives (runs past the disk, cut short, unknown types) stop with a message.
#include <gtest/gtest.h>

#include <random>

#include "disk/containers/loaded_image.h"
#include "disk/containers/packed_image.h"
#include "support/packed_images.h"

namespace korvel::test {
namespace {

// Records of a disk with sectors of every kind the writer encodes differently: zero sectors,
// repeated ones, long runs, a changed tail or head, random bytes.
std::vector<uint8_t> varied(int32_t sectorSize, int32_t count) {
    std::vector<uint8_t> r(static_cast<std::size_t>(sectorSize) * count, 0);
    std::mt19937 rng(42);
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t size = sectorSize == 256 && n <= 3 ? 128 : sectorSize;
        uint8_t* s = r.data() + static_cast<std::size_t>(n - 1) * sectorSize;
        switch (n % 7) {
            case 0:
                break;  // zero
            case 1:
                std::fill(s, s + size, static_cast<uint8_t>(n));
                break;
            case 2:
                std::copy(s - sectorSize, s - sectorSize + size, s);
                break;  // as the one before
            case 3:
                for (int i = 0; i < size; ++i) s[i] = static_cast<uint8_t>(rng());
                break;
            case 4:  // runs between literals
                for (int i = 0; i < size; ++i) s[i] = static_cast<uint8_t>((i / 9) % 2 ? 0xAA : i);
                break;
            case 5:
                std::copy(s - sectorSize, s - sectorSize + size, s);
                s[size - 1] ^= 1;
                break;
            case 6:
                std::copy(s - sectorSize, s - sectorSize + size, s);
                s[0] ^= 1;
                break;
        }
    }
    return r;
}

TEST(DcmReader, EveryDensityAndPassCountReadsBack) {
    struct Case {
        int32_t size, count;
        int passes;
    };
    for (const Case c : {Case{128, 720, 1}, Case{256, 720, 1}, Case{128, 1040, 1},
                         Case{128, 720, 3}, Case{256, 720, 2}}) {
        const std::vector<uint8_t> records = varied(c.size, c.count);
        const disk::Unpacked u = disk::decodeDcm(dcmBytes(c.size, c.count, records, c.passes));
        ASSERT_EQ(u.fault, disk::UnpackFault::None) << c.size << " " << c.count << " " << u.detail;
        const auto image = disk::loadImage(u.bytes, false);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->extent.complete());
        EXPECT_EQ(image->extent.presentSectors, c.count);
        EXPECT_EQ(image->shortBoot, c.size == 256);
        EXPECT_EQ(image->records, records) << c.size << " " << c.count << " passes " << c.passes;
    }
}

// A sector coded as runs that starts with a fill starts with 0: no literal bytes.
TEST(DcmReader, RunsStartingWithAFill) {
    const disk::Unpacked u = disk::decodeDcm(
        std::vector<uint8_t>{0xFA, 0x81, 0x01, 0x00, 0x43, 0x00, 0x80, 0xAA, 0x02, 0x00, 0x45});
    ASSERT_EQ(u.fault, disk::UnpackFault::None) << u.detail;
    const auto image = disk::loadImage(u.bytes, false);
    ASSERT_TRUE(image);
    std::vector<uint8_t> records(128 * 720, 0);
    std::fill_n(records.begin(), 128, 0xAA);
    EXPECT_EQ(image->records, records);
}

TEST(DcmReader, DamagedArchivesStopWithAFault) {
    const std::vector<uint8_t> good = dcmBytes(128, 720, varied(128, 720));
    std::vector<uint8_t> pastDisk = {0xFA, 0x81, 0xD1, 0x02, 0x47};  // sector 721
    pastDisk.resize(pastDisk.size() + 128, 1);
    pastDisk.push_back(0x80 | 0x45);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
        {"sector past the disk", pastDisk},
        {"unknown type", {0xFA, 0x81, 0x01, 0x00, 0x4A}},
        {"unknown density", {0xFA, 0xE1, 0x01, 0x00, 0x45}},
        {"run ending before it starts", {0xFA, 0x81, 0x01, 0x00, 0x43, 0x00, 0x10, 0x55, 0x08}},
        {"first pass not pass 1", {0xFA, 0x82, 0x01, 0x00, 0x46, 0x02, 0x00, 0x45}},
        {"sectors going back", {0xFA, 0x81, 0x05, 0x00, 0x46, 0x03, 0x00, 0x46, 0x09, 0x00, 0x45}},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(disk::decodeDcm(bytes).fault, disk::UnpackFault::Damaged) << name;
    // The first file of several ends after a pass that is not the last.
    EXPECT_EQ(disk::decodeDcm(std::vector<uint8_t>{0xF9, 0x01, 0x01, 0x00, 0x45}).fault,
              disk::UnpackFault::MultiFile);
}

}  // namespace
}  // namespace korvel::test

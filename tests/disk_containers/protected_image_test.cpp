// ATX and PRO images: the plain view is the disk's sectors (first good copy, zeros where none),
// the protection names every missing, duplicated and flagged sector, and damaged files stop
// with a fault instead of reading outside the file.
#include "disk/containers/protected_image.h"

#include <gtest/gtest.h>

#include "disk/containers/packed_image.h"
#include "support/protected_images.h"

namespace korvel::test {
namespace {

using disk::ProtectedFault;

std::vector<uint8_t> numberedRecords(int32_t size, int32_t count) {
    std::vector<uint8_t> records(static_cast<std::size_t>(size * count));
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = static_cast<uint8_t>(i / static_cast<std::size_t>(size) * 7 + i);
    return records;
}

std::vector<uint8_t> sectorOf(const std::vector<uint8_t>& records, int32_t size, int32_t n) {
    const auto at = records.begin() + (n - 1) * size;
    return {at, at + size};
}

DiskProtection sampleProtection() {
    DiskProtection p;
    p.missing = {40, 700};
    p.duplicate[41] = std::vector<uint8_t>(128, 0xAA);
    p.crcError = {42};
    p.weak = {43};
    // A bad first copy and a good second: the view takes the good one.
    p.crcError.insert(44);
    p.duplicate[44] = std::vector<uint8_t>(128, 0x44);
    return p;
}

TEST(ProtectedImage, AtxOfEachDensityReadsBackItsSectors) {
    struct Case {
        int32_t size, count;
    };
    for (const Case c : {Case{128, 720}, Case{128, 1040}, Case{256, 720}}) {
        const std::vector<uint8_t> records = numberedRecords(c.size, c.count);
        const disk::ProtectedRead read = disk::readAtx(atxBytes(c.size, c.count, records));
        ASSERT_EQ(read.fault, ProtectedFault::None) << c.count << " x " << c.size;
        EXPECT_EQ(read.image.sectorSize, c.size);
        EXPECT_EQ(read.image.sectorCount, c.count);
        EXPECT_EQ(read.image.records, records) << c.count << " x " << c.size;
        EXPECT_TRUE(read.image.protection.empty());
    }
}

TEST(ProtectedImage, AtxAndProNameTheirProtectionAndShowTheFirstGoodCopy) {
    const std::vector<uint8_t> records = numberedRecords(128, 720);
    const DiskProtection p = sampleProtection();
    struct Case {
        const char* name;
        disk::ProtectedRead read;
    };
    for (const Case& c : {Case{"atx", disk::readAtx(atxBytes(128, 720, records, p))},
                          Case{"pro", disk::readPro(proBytes(720, records, p))}}) {
        ASSERT_EQ(c.read.fault, ProtectedFault::None) << c.name;
        const disk::ProtectedImage& image = c.read.image;
        const disk::Protection& prot = image.protection;
        EXPECT_EQ(prot.missing(), (std::vector<int32_t>{40, 700})) << c.name;
        EXPECT_EQ(prot.duplicated(), (std::vector<int32_t>{41, 44})) << c.name;
        EXPECT_EQ(prot.crcErrors(), (std::vector<int32_t>{42, 44})) << c.name;
        EXPECT_EQ(prot.weak(), (std::vector<int32_t>{43})) << c.name;
        EXPECT_TRUE(prot.otherErrors().empty()) << c.name;
        // The view: zeros for a missing sector, the first copy of a good duplicate, the good
        // second copy behind a bad first one, a bad only copy as it was read.
        EXPECT_EQ(sectorOf(image.records, 128, 40), std::vector<uint8_t>(128, 0)) << c.name;
        EXPECT_EQ(sectorOf(image.records, 128, 41), sectorOf(records, 128, 41)) << c.name;
        EXPECT_EQ(sectorOf(image.records, 128, 44), std::vector<uint8_t>(128, 0x44)) << c.name;
        EXPECT_EQ(sectorOf(image.records, 128, 42), sectorOf(records, 128, 42)) << c.name;
        EXPECT_EQ(sectorOf(image.records, 128, 45), sectorOf(records, 128, 45)) << c.name;
        ASSERT_EQ(prot.sectors.at(41).size(), 2u) << c.name;
        EXPECT_EQ(prot.sectors.at(41)[1].data, std::vector<uint8_t>(128, 0xAA)) << c.name;
    }
}

TEST(ProtectedImage, DamagedFilesStopWithAFault) {
    const std::vector<uint8_t> records = numberedRecords(128, 720);
    const std::vector<uint8_t> atx = atxBytes(128, 720, records);
    const std::vector<uint8_t> pro = proBytes(720, records);
    std::vector<uint8_t> badDensity = atx;
    badDensity[18] = 7;
    std::vector<uint8_t> noTracks = atx;
    noTracks[28] = 0xF0;  // first record far past the end
    noTracks[29] = 0xFF;
    EXPECT_EQ(disk::readAtx({atx.data(), 30}).fault, ProtectedFault::Damaged);
    EXPECT_EQ(disk::readAtx(badDensity).fault, ProtectedFault::Damaged);
    EXPECT_EQ(disk::readAtx(noTracks).fault, ProtectedFault::Damaged);
    EXPECT_EQ(disk::readAtx(pro).fault, ProtectedFault::NotThisFormat);
    EXPECT_EQ(disk::readPro({pro.data(), pro.size() - 1}).fault, ProtectedFault::Damaged);
    EXPECT_EQ(disk::readPro(atx).fault, ProtectedFault::NotThisFormat);
    // A file cut inside its track records keeps the tracks it holds in full; the rest is missing.
    const disk::ProtectedRead cut = disk::readAtx({atx.data(), atx.size() / 2});
    ASSERT_EQ(cut.fault, ProtectedFault::None);
    EXPECT_EQ(cut.image.protection.missing().back(), 720);
    EXPECT_EQ(sectorOf(cut.image.records, 128, 1), sectorOf(records, 128, 1));
}

TEST(ProtectedImage, TellsAtxByItsSignatureAndProByNameAndMark) {
    const std::vector<uint8_t> records = numberedRecords(128, 720);
    const std::vector<uint8_t> atx = atxBytes(128, 720, records);
    const std::vector<uint8_t> pro = proBytes(720, records);
    EXPECT_EQ(disk::packingOf(atx, "game.bin"), disk::Packing::Atx);
    EXPECT_EQ(disk::packingOf(pro, "GAME.PRO"), disk::Packing::Pro);
    EXPECT_EQ(disk::packingOf(pro, "game.atr"), disk::Packing::None);
    const disk::Unpacked u = disk::unpackImage(disk::Packing::Atx, atx);
    ASSERT_EQ(u.fault, disk::UnpackFault::None);
    EXPECT_EQ(u.bytes.size(), 16u + records.size());
    EXPECT_TRUE(std::equal(records.begin(), records.end(), u.bytes.begin() + 16));
}

}  // namespace
}  // namespace korvel::test

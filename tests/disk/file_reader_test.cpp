// Reading files along their sector chains, on sound and damaged disks.
#include <gtest/gtest.h>

#include <numeric>

#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// The values start at 1 and wrap from 255 to 0, so element i is (i + 1) mod 256. The period of 256
// is no multiple of a sector's 125 data bytes, so a skipped or swapped sector changes the contents
// and not just the length.
std::vector<uint8_t> counting(std::size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), uint8_t{1});
    return v;
}

// Takes the index of the last byte, as LESEFILE returns it, not a length: 4999 copies 5000 bytes
// and -1 gives an empty vector.
std::vector<uint8_t> buffer(const disk::AtariDisk& d, int32_t last) {
    return {d.APUFFER.begin(), d.APUFFER.begin() + last + 1};
}
}  // namespace

TEST(FileReader, ChainsOfBothSectorSizes) {
    for (int32_t size : {128, 256}) {
        DiskFixture f;
        DiskImageBuilder b(720, size);
        auto data = counting(5000);
        uint16_t start = b.addFile("DATA", "BIN", data);
        ASSERT_TRUE(f.open(b));
        // Stops the test on a wrong index, because the next line copies that much of the buffer
        // whatever was read.
        ASSERT_EQ(f.disk.LESEFILE(start), 4999) << size;
        EXPECT_EQ(buffer(f.disk, 4999), data);
        bool complete = false;
        EXPECT_EQ(f.disk.readWholeFile(start, &complete), data);
        EXPECT_TRUE(complete);
    }
}

// The third argument of setLink is the sector's byte count, the second the next sector, with 0
// ending the chain. LESEFILE gives the last index, one less than the sum of the counts.
TEST(FileReader, ByteCountsOfHandMadeChains) {
    DiskFixture f;
    DiskImageBuilder b;
    b.setLink(10, 0, 10);  // one sector, 10 bytes
    b.setLink(20, 21, 125);
    b.setLink(21, 22, 125);
    b.setLink(22, 0, 3);   // 253 bytes
    b.setLink(30, 31, 0);  // a count of 0 still gives one byte
    b.setLink(31, 0, 2);
    b.setLink(40, 0, 200);  // damaged count: cut to the 125 data bytes
    ASSERT_TRUE(f.open(b));
    EXPECT_EQ(f.disk.LESEFILE(10), 9);
    EXPECT_EQ(f.disk.LESEFILE(20), 252);
    // 1 byte for the count of 0 plus 2 from sector 31 make 3 bytes, so the last index is 2.
    EXPECT_EQ(f.disk.LESEFILE(30), 2);
    EXPECT_EQ(f.disk.LESEFILE(40), 124);
    EXPECT_EQ(f.disk.readWholeFile(40).size(), 125u);
}

TEST(FileReader, ChainMayUseTheLastSectorOfTheDisk) {
    DiskFixture f;
    DiskImageBuilder b;
    // Sector 720 is valid both as a link and as a start, so the upper bound has to be inclusive.
    // The chain holds 125 + 5 = 130 bytes.
    b.setLink(10, 720, 125);
    b.setLink(720, 0, 5);
    ASSERT_TRUE(f.open(b));
    EXPECT_EQ(f.disk.LESEFILE(10), 129);
    EXPECT_EQ(f.disk.LESEFILE(720), 4);
    bool complete = false;
    EXPECT_EQ(f.disk.readWholeFile(10, &complete).size(), 130u);
    EXPECT_TRUE(complete);
}

TEST(FileReader, FileNumberBitsAreMaskedOnDos2Disks) {
    DiskFixture f;
    DiskImageBuilder b;
    // Link byte 0x1E: file number 7, high bits 2; low byte 0x10: next sector 0x210 = 528.
    b.poke(10, 125, {0x1E, 0x10, 125});
    b.setLink(528, 0, 1);
    b.poke(528, 0, {0x99});
    ASSERT_TRUE(f.open(b));
    // The mask 3 turns 0x1E into 2. With the whole byte the link would be 0x1E10 = 7696, beyond
    // the disk, and the file would end at index 124.
    EXPECT_EQ(f.disk.LESEFILE(10), 125);
    EXPECT_EQ(f.disk.APUFFER[125], 0x99);
}

TEST(FileReader, MyDosFilesLinkWithWholeSectorNumbers) {
    // On a 1040-sector disk (MSK 3) a MyDOS file reaching sector 1030 (high byte 4) is only
    // read correctly with the whole link byte; flag 0x46 marks such a file.
    for (uint8_t flag : {0x46, 0x42}) {
        DiskFixture f;
        DiskImageBuilder b(1040, 128);
        b.setLink(10, 1030, 125, 0, true);
        b.setLink(1030, 0, 4, 0, true);
        b.poke(1030, 0, {0xAB});
        b.setEntry(361, 0, flag, 2, 10, "MYDOS   DAT");
        ASSERT_TRUE(f.open(b));
        ASSERT_EQ(f.disk.ATLISTE(), 0);
        bool mydos = flag == 0x46;
        // linkMask gets just a start sector, so the flag has to be found through the directory
        // entry that starts at sector 10.
        EXPECT_EQ(f.disk.linkMask(10), mydos ? 255 : 3);
        int32_t last = f.disk.LESEFILE(10);
        // 1030 is 0x406, and 0x406 masked to ten bits is 6. The MyDOS chain gives 125 + 4 bytes,
        // the other one 125 + 1.
        EXPECT_EQ(last, mydos ? 128 : 125) << int(flag);  // else sector 6: zero, one byte
        if (mydos) {
            EXPECT_EQ(f.disk.APUFFER[125], 0xAB);
        }
        EXPECT_EQ(f.disk.readWholeFile(10).size(), mydos ? 129u : 126u);
    }
}

TEST(FileReader, DamagedStartsAndLinksEndTheFile) {
    DiskFixture f;
    DiskImageBuilder b;
    // 9999 is 0x270F. Cut to ten bits it is still 0x30F = 783, so the link leaves a 720-sector
    // disk with either mask.
    b.setLink(10, 9999, 125);  // next sector beyond the disk
    ASSERT_TRUE(f.open(b));
    for (int32_t start : {0, -5, 721, 65535}) {
        EXPECT_EQ(f.disk.LESEFILE(start), -1) << start;
        // Preset to the opposite of the expected value, so a read that returns early without
        // setting the flag is noticed.
        bool complete = true;
        EXPECT_TRUE(f.disk.readWholeFile(start, &complete).empty());
        EXPECT_FALSE(complete);
    }
    EXPECT_EQ(f.disk.LESEFILE(10), 124);
    bool complete = true;
    EXPECT_EQ(f.disk.readWholeFile(10, &complete).size(), 125u);
    EXPECT_FALSE(complete);
}

TEST(FileReader, LoopingChainFillsTheBufferButEndsTheWholeRead) {
    DiskFixture f;
    DiskImageBuilder b;
    b.setLink(10, 11, 125);
    b.setLink(11, 10, 125);
    ASSERT_TRUE(f.open(b));
    // LESEFILE goes round the loop until the buffer is full, whereas readWholeFile takes sectors
    // 10 and 11 once each, 250 bytes, and reports the file as incomplete.
    EXPECT_EQ(f.disk.LESEFILE(10), disk::PUFF_MAX - 1);
    bool complete = true;
    EXPECT_EQ(f.disk.readWholeFile(10, &complete).size(), 250u);
    EXPECT_FALSE(complete);
}

TEST(FileReader, LongFilesAreCutAt32KiBExceptForTheWholeRead) {
    DiskFixture f;
    DiskImageBuilder b(720, 256);
    auto data = counting(40000);
    uint16_t start = b.addFile("BIG", "DAT", data);
    ASSERT_TRUE(f.open(b));
    EXPECT_EQ(f.disk.LESEFILE(start), 32767);
    // The cut falls inside a sector, so the last buffer byte is compared too: the part of the
    // sector that still fits must be copied.
    EXPECT_EQ(f.disk.APUFFER[32767], data[32767]);
    EXPECT_EQ(f.disk.readWholeFile(start), data);
}

TEST(FileReader, NoImageReadsNothing) {
    DiskFixture f;
    EXPECT_EQ(f.disk.LESEFILE(4), -1);
    EXPECT_EQ(f.disk.LESETEXT(4), -1);
    EXPECT_EQ(f.disk.ATLISTE(), -1);
    // ATFREI gives a count, so no image means 0. The calls above give a last index, where 0 would
    // already mean one byte or one entry.
    EXPECT_EQ(f.disk.ATFREI(), 0);
}

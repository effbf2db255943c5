// The fixture builder itself: the layouts every other disk test relies on.
#include "support/disk_image_builder.h"

#include <gtest/gtest.h>

using namespace korvel::test;

TEST(DiskImageBuilder, FileSizesOfTheStandardGeometries) {
    // An ATR file is a 16-byte header plus the sectors; XFD has no header. The short form stores
    // sectors 1 to 3 with 128 bytes each, saving 3 * 128 = 384 bytes on 256-byte disks: 184336 -
    // 384 = 183952.
    struct Case {
        int32_t sectors, size;
        std::size_t atrShort, atrFull, xfd;
    } cases[] = {
        {720, 128, 92176, 92176, 92160},
        {1040, 128, 133136, 133136, 133120},
        {720, 256, 183952, 184336, 184320},
        {1440, 256, 368272, 368656, 368640},
    };
    for (const auto& c : cases) {
        DiskImageBuilder b(c.sectors, c.size);
        EXPECT_EQ(b.atrBytes().size(), c.atrShort) << c.sectors << "x" << c.size;
        EXPECT_EQ(b.atrBytes(AtrOptions().fullBoot()).size(), c.atrFull);
        EXPECT_EQ(b.xfdBytes().size(), c.xfd);
    }
}

TEST(DiskImageBuilder, FileChainAndEntryFollowDos2Layout) {
    DiskImageBuilder b;
    std::string text(130, 'x');  // 125 + 5 bytes: two sectors
    b.addFile("FIRST", "TXT", "abc");
    uint16_t start = b.addFile("SECOND", "DOC", text);
    // FIRST fills sector 4 alone, so SECOND begins at 5.
    ASSERT_EQ(start, 5);
    const auto& dir = b.sector(361);
    // Entries are 16 bytes long, so the second one starts at offset 16: flag, two-byte sector
    // count, two-byte start sector, then 11 name characters.
    EXPECT_EQ(dir[16], 0x42);
    EXPECT_EQ(dir[17], 2);  // two sectors
    EXPECT_EQ(dir[19], 5);
    EXPECT_EQ(std::string(dir.begin() + 21, dir.begin() + 32), "SECOND  DOC");
    const auto& s5 = b.sector(5);
    EXPECT_EQ(s5[125], (1 << 2) | 0);  // file number 1 (second slot), next sector high bits 0
    EXPECT_EQ(s5[126], 6);
    // The last byte counts the data bytes in the sector, 125 at most here; the link before it is 0
    // in the final sector.
    EXPECT_EQ(s5[127], 125);
    EXPECT_EQ(b.sector(6)[127], 5);
    EXPECT_EQ(b.sector(6)[126], 0);
    // Three sectors are used, one for FIRST and two for SECOND.
    EXPECT_EQ(b.sector(360)[3] + 256 * b.sector(360)[4], 707 - 3);
}

TEST(DiskImageBuilder, MyDosDirectoryAndLinks) {
    DiskImageBuilder b;
    int32_t sub = b.addDirectory("GAMES");
    EXPECT_EQ(sub, 4);
    b.addFile("PAC", "COM", "zz", FileOptions().inDir(sub).mydos());
    EXPECT_EQ(b.sector(361)[0], 0x10);
    EXPECT_EQ(b.sector(361)[3], 4);
    EXPECT_EQ(b.sector(4)[0], 0x46);
    EXPECT_EQ(b.sector(4)[3], 12);    // first sector after the 8 directory sectors
    EXPECT_EQ(b.sector(12)[125], 0);  // no file number with plain links
}

TEST(DiskImageBuilder, ShortBootLayoutKeepsFirstHalfOfSectorsOneToThree) {
    DiskImageBuilder b(720, 256);
    b.markSparta();
    b.poke(4, 0, {0xAB});
    auto body = b.body(BootLayout::Short);
    EXPECT_EQ(body[7], 0x80);
    // Sector 4 follows three 128-byte boot sectors, so it starts at 384 rather than 768; body()
    // has no header in front.
    EXPECT_EQ(body[3 * 128], 0xAB);
}

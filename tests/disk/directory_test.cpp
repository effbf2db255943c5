// Directory listing, names, sorting, free sectors and the subdirectory stack, including the
// damaged directories a disk can hold.
#include <gtest/gtest.h>

#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// Takes the index of the last row, as ATLISTE returns it, not a count; -1 therefore gives an empty
// vector.
std::vector<std::string> names(const disk::AtariDisk& d, int32_t last) {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= last; ++i) out.push_back(d.ALISTE[static_cast<std::size_t>(i)].NAME);
    return out;
}
}  // namespace

TEST(Directory, EmptyRootListsNothing) {
    DiskFixture f;
    ASSERT_TRUE(f.open(DiskImageBuilder()));
    EXPECT_EQ(f.disk.ATLISTE(), -1);
}

TEST(Directory, FlagsDecideWhatIsListedAndNrCountsListedRows) {
    DiskFixture f;
    DiskImageBuilder b;
    // The listed flags here are 0x10 and those with bit 0x02 set; 0x80, 0x01 and 0x44 have
    // neither. No flag is zero, since that would end the directory early.
    struct Entry {
        uint8_t flag;
        bool listed;
    } entries[] = {
        {0x42, true}, {0x80, false}, {0x43, true}, {0x62, true},  {0x01, false},
        {0x03, true}, {0x23, true},  {0x46, true}, {0x47, true},  {0x66, true},
        {0x07, true}, {0x27, true},  {0x10, true}, {0x44, false},
    };
    int32_t slot = 0;
    for (const auto& e : entries) {
        // Fourteen slots at eight per 128-byte sector run on into sector 362, so the listing has
        // to cross a sector border.
        b.setEntry(361, slot, e.flag, 1, 100, "F" + std::to_string(slot));
        ++slot;
    }
    ASSERT_TRUE(f.open(b));
    int32_t last = f.disk.ATLISTE();
    std::vector<uint8_t> listed;
    for (const auto& e : entries)
        if (e.listed) listed.push_back(e.flag);
    ASSERT_EQ(last + 1, static_cast<int32_t>(listed.size()));
    for (int32_t i = 0; i <= last; ++i) {
        // NR skips unlisted slots: the 0x43 entry sits in slot 2 but gets NR 1, because slot 1 is
        // not listed.
        EXPECT_EQ(f.disk.ALISTE[i].NR, i);
        EXPECT_EQ(f.disk.ALISTE[i].ATTR, listed[static_cast<std::size_t>(i)]);
    }
}

TEST(Directory, ZeroFlagEndsTheDirectoryEvenInLaterSectors) {
    DiskFixture f;
    DiskImageBuilder b;
    b.setEntry(361, 0, 0x42, 1, 100, "A");
    b.setEntry(361, 2, 0x42, 1, 100, "B");  // slot 1 stays zero
    // C would show up if the zero flag ended only its own sector and the scan went on with the
    // next one.
    b.setEntry(361, 8, 0x42, 1, 100, "C");  // sector 362
    ASSERT_TRUE(f.open(b));
    EXPECT_EQ(f.disk.ATLISTE(), 0);
}

TEST(Directory, DisplayNames) {
    DiskFixture f;
    DiskImageBuilder b;
    b.setEntry(361, 0, 0x42, 1, 100, "AUTORUN SYS");
    b.setEntry(361, 1, 0x10, 8, 200, "GAMES");
    b.setEntry(361, 2, 0x42, 1, 100, " ODD    TXT");
    b.setEntry(361, 3, 0x42, 1, 100, "\xC9NV\x1B\x7C   ABC");
    ASSERT_TRUE(f.open(b));
    // Each name fills 12 columns: 8 for the name, a dot and 3 for the extension. A directory has
    // '>' in the last column instead. A name that starts with a blank is shown as its 11 raw
    // characters without a dot, plus one blank. In the last entry 0xC9 loses bit 7 and becomes
    // 'I', while 0x1B and 0x7C become dots.
    ASSERT_EQ(f.disk.ATLISTE(), 3);
    EXPECT_EQ(f.disk.ALISTE[0].NAME, "AUTORUN .SYS");
    EXPECT_EQ(f.disk.ALISTE[1].NAME, "GAMES      >");
    EXPECT_EQ(f.disk.ALISTE[2].NAME, " ODD    TXT ");
    EXPECT_EQ(f.disk.ALISTE[3].NAME, "INV..   .ABC");
    // The parts keep their padding, so NAM() is 8 characters long here, with the blank at its end.
    EXPECT_EQ(f.disk.ALISTE[0].NAM(), "AUTORUN ");
    EXPECT_EQ(f.disk.ALISTE[0].EXT(), "SYS");
}

TEST(Directory, DoubleDensityReadsSecondHalfOnlyWhenItHoldsEntries) {
    // Eight entries in the first half of each sector (DOS 2.0D, MyDOS): all 20 are listed.
    DiskFixture f;
    DiskImageBuilder dos2d(720, 256);
    for (int i = 0; i < 20; ++i) dos2d.addFile("F" + std::to_string(i), "DAT", "x");
    ASSERT_TRUE(f.open(dos2d));
    EXPECT_EQ(f.disk.ATLISTE(), 19);
    // Sixteen entries per sector (whole sectors filled): all 20 are listed too.
    DiskFixture g;
    DiskImageBuilder full(720, 256);
    // The 20 entries now take two sectors, 16 and 4, instead of three. Reading only the first
    // halves would find 8 + 4 = 12 of them.
    full.fillWholeDirectorySectors(true);
    for (int i = 0; i < 20; ++i) full.addFile("F" + std::to_string(i), "DAT", "x");
    ASSERT_TRUE(g.open(full));
    int32_t last = g.disk.ATLISTE();
    EXPECT_EQ(last, 19);
    EXPECT_EQ(g.disk.ALISTE[19].NAME, "F19     .DAT");
}

TEST(Directory, ListingStopsAt128Rows) {
    DiskFixture f;
    DiskImageBuilder b;
    // The root has room for only 64 entries, so the long list goes into a subdirectory. Its 20
    // sectors hold 160 slots, enough for the 150 written here.
    int32_t sub = b.allocateRun(20);
    for (int32_t slot = 0; slot < 150; ++slot) b.setEntry(sub, slot, 0x42, 1, 100, "F");
    b.setEntry(361, 0, 0x10, 20, static_cast<uint16_t>(sub), "BIG");
    ASSERT_TRUE(f.open(b));
    ASSERT_EQ(f.disk.ATLISTE(), 0);
    ASSERT_TRUE(f.disk.enterSubdirectory(f.disk.ALISTE[0]));
    // The result is the last index, so 127 means 128 rows; listTruncated tells the caller that
    // entries were left out.
    EXPECT_EQ(f.disk.ATLISTE(), 127);
    EXPECT_TRUE(f.disk.listTruncated);
}

TEST(Directory, DirectorySectorsOutsideTheDiskAreNotRead) {
    DiskFixture f;
    DiskImageBuilder b;
    b.setEntry(361, 0, 0x10, 8, 0, "ZERO");
    b.setEntry(361, 1, 0x10, 8, 9999, "BEYOND");
    b.setEntry(361, 2, 0x10, 8, 718, "EDGE");  // 718-720 exist, 721 does not
    b.setEntry(718, 0, 0x42, 1, 4, "INSIDE");
    // The size reaches far past the end of the disk, and the start is the root itself.
    b.setEntry(361, 3, 0x10, 0xFFFF, 361, "HUGE");
    ASSERT_TRUE(f.open(b));
    ASSERT_EQ(f.disk.ATLISTE(), 3);
    // ZERO and BEYOND have no sector to read, EDGE lists its one file, and HUGE lists the root's
    // own four entries until the zero flag in slot 4 ends it.
    const int32_t expected[] = {-1, -1, 0, 3};
    for (int i = 0; i < 4; ++i) {
        // The previous round left ALISTE filled with a subdirectory's rows, so the root must be
        // listed again before row i is used.
        f.disk.rootLevel();
        f.disk.ATLISTE();
        ASSERT_TRUE(f.disk.enterSubdirectory(f.disk.ALISTE[i]));
        EXPECT_EQ(f.disk.ATLISTE(), expected[i]) << f.disk.STAPEL[1].NAME;
    }
}

TEST(Directory, StackHoldsRootAndFifteenLevels) {
    DiskFixture f;
    DiskImageBuilder b;
    int32_t dir = 361;
    // Each directory holds just the next one, so ATLISTE returns 0 at every level the loop below
    // reaches. Sixteen are built, one more than can be entered.
    for (int level = 1; level <= 16; ++level)
        dir = b.addDirectory("D" + std::to_string(level), dir);
    ASSERT_TRUE(f.open(b));
    int32_t depth = 0;
    while (f.disk.ATLISTE() == 0 && f.disk.enterSubdirectory(f.disk.ALISTE[0])) ++depth;
    // STX is 0 for the root and 15 at the deepest level. D16 is still listed inside D15, but
    // entering it is refused, and that ends the loop.
    EXPECT_EQ(depth, 15);
    EXPECT_EQ(f.disk.STX, 15);
    EXPECT_EQ(f.disk.STAPEL[15].NAME, "D15        >");
    // Twenty calls are five more than there are levels to leave; the extra ones stay at the root.
    for (int i = 0; i < 20; ++i) f.disk.leaveSubdirectory();
    EXPECT_EQ(f.disk.STX, 0);
    disk::AFILES file;
    file.ATTR = 0x42;
    EXPECT_FALSE(f.disk.enterSubdirectory(file));
    f.disk.STX = 99;  // a stack index set wrongly by a caller lists nothing
    EXPECT_EQ(f.disk.ATLISTE(), -1);
}

TEST(Directory, SortOrders) {
    DiskFixture f;
    DiskImageBuilder b;
    int32_t slot = 0;
    // The two "A" files stand with SYS before COM, so sorting by name must also compare extensions
    // to put COM first.
    for (const char* n : {"AB      COM", "A       SYS", "A       COM", "Z       BAS"})
        b.setEntry(361, slot++, 0x42, 1, 100, n);
    ASSERT_TRUE(f.open(b));
    int32_t last = f.disk.ATLISTE();
    f.disk.SRT = 1;
    f.disk.ATSORT(last);
    EXPECT_EQ(names(f.disk, last), (std::vector<std::string>{"A       .COM", "A       .SYS",
                                                             "AB      .COM", "Z       .BAS"}));
    f.disk.SRT = 2;
    f.disk.ATSORT(last);
    // Only the first and last rows are checked, as two files share the extension COM.
    EXPECT_EQ(f.disk.ALISTE[0].EXT(), "BAS");
    EXPECT_EQ(f.disk.ALISTE[3].EXT(), "SYS");
    // Order 0 brings back the order on disk from the sorted rows, without listing the directory
    // again.
    f.disk.SRT = 0;
    f.disk.ATSORT(last);
    EXPECT_EQ(names(f.disk, last), (std::vector<std::string>{"AB      .COM", "A       .SYS",
                                                             "A       .COM", "Z       .BAS"}));
    f.disk.ATSORT(500);  // beyond the table: sorts the 128 rows, no more
}

TEST(Directory, FreeSectorsFromTheVtoc) {
    DiskFixture f;
    DiskImageBuilder b;
    // The free count is stored low byte first: 0xC3 + 256 * 2 = 195 + 512 = 707.
    b.poke(360, 3, {0xC3, 0x02});
    ASSERT_TRUE(f.open(b));
    EXPECT_EQ(f.disk.ATFREI(), 707);
    DiskFixture g;
    // With 27 sectors the image has neither the VTOC sector 360 nor the root directory at 361, so
    // there are no free sectors and no rows.
    writeBytes(g.images.path(), "TINY.ATR", DiskImageBuilder(27, 128).atrBytes());
    ASSERT_TRUE(g.openExisting("TINY.ATR"));
    EXPECT_EQ(g.disk.ATFREI(), 0);
    EXPECT_EQ(g.disk.ATLISTE(), -1);
}

TEST(Directory, ClearEmptiesNamesAndNumbers) {
    DiskFixture f;
    DiskImageBuilder b;
    b.addFile("X", "Y", "z");
    ASSERT_TRUE(f.open(b));
    ASSERT_EQ(f.disk.ATLISTE(), 0);
    f.disk.APUFFERCLEAR();
    EXPECT_EQ(f.disk.ALISTE[0].NAME, "");
    EXPECT_EQ(f.disk.ALISTE[0].NR, 0);
    // The builder's first file starts at sector 4, right after the three boot sectors.
    EXPECT_EQ(f.disk.ALISTE[0].SECT, 4);  // other fields stay
}

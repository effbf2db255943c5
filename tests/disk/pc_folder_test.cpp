// The PC folder list: groups, order, hidden folders, case of extensions, the line format.
#include "disk/pc_folder.h"

#include <gtest/gtest.h>

#include "support/disk_image_builder.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// The contents are zeros, since the list shows names and sizes and a folder scan does not need
// valid images.
void touch(const TempFolder& f, const std::string& name, std::size_t size) {
    writeBytes(f.path(), name, std::vector<uint8_t>(size));
}

// PCLISTE returns the index of the last row, which ZEIGEPCFILES takes to build one line for each
// row up to it.
std::vector<std::string> listing(const std::string& dir) {
    disk::PcFolder pc;
    return pc.ZEIGEPCFILES(pc.PCLISTE(dir));
}
}  // namespace

// The groups are the parent, folders, ATR files and XFD files, each sorted without regard to case,
// so b.atr stands before GAME.ATR. A folder named like an image stays a folder, while hidden
// folders and other files are left out.
TEST(PcFolder, GroupsInOrderWithSizes) {
    TempFolder f;
    std::filesystem::create_directory(f.path() / "zeta");
    std::filesystem::create_directory(f.path() / "Alpha");
    std::filesystem::create_directory(f.path() / ".hidden");
    touch(f, "GAME.ATR", 92176);
    touch(f, "DEMO.XFD", 92160);
    touch(f, "b.atr", 10);
    touch(f, "notes.txt", 5);
    touch(f, "A_VERY_LONG_IMAGE_NAME.ATR", 7);
    std::filesystem::create_directory(f.path() / "folder.atr");
    EXPECT_EQ(listing(f.str() + "/"), (std::vector<std::string>{
                                          "[..]",
                                          "[Alpha]",
                                          "[folder.atr]",
                                          "[zeta]",
                                          "A_VERY_LONG_IMAGE_NAME.ATR 7",
                                          "b.atr                10",
                                          "GAME.ATR             92176",
                                          "DEMO.XFD             92160",
                                      }));
}

TEST(PcFolder, EmptyFolderListsOnlyTheParentAndRootHasNone) {
    TempFolder f;
    disk::PcFolder pc;
    EXPECT_EQ(pc.PCLISTE(f.str() + "/"), 0);
    EXPECT_EQ(pc.PLISTE[0].NAME, "[..]");
    EXPECT_EQ(pc.PLISTE[0].SIZE, 0);
    ASSERT_GE(pc.PCLISTE("/"), 0);
    // Rows past the returned index can be looked at too, because the table has a fixed 512 rows.
    for (int32_t i = 0; i < 5; ++i) EXPECT_NE(pc.PLISTE[i].NAME, "[..]");
}

TEST(PcFolder, UnreadableFolderListsNothing) {
    disk::PcFolder pc;
    EXPECT_EQ(pc.PCLISTE("/no/such/folder/"), -1);
    TempFolder f;
    touch(f, "file", 1);
    // A path that leads to a file fails like a missing one, with -1, which differs from the 0 of
    // an empty folder.
    EXPECT_EQ(pc.PCLISTE(f.str() + "/file/"), -1);
}

TEST(PcFolder, TableStopsAt512Entries) {
    TempFolder f;
    for (int i = 0; i < 600; ++i) touch(f, "I" + std::to_string(1000 + i) + ".ATR", 1);
    disk::PcFolder pc;
    // Row 0 is the parent, so 511 of the 600 files fit, I1000 to I1510.
    EXPECT_EQ(pc.PCLISTE(f.str()), 511);
    EXPECT_TRUE(pc.truncated);
    EXPECT_EQ(pc.PLISTE[511].NAME, "I1510.ATR");  // row 0 is "[..]"
    // An index past the table is cut to its 512 rows.
    EXPECT_EQ(pc.ZEIGEPCFILES(5000).size(), 512u);
    pc.PPUFFERCLEAR();
    EXPECT_EQ(pc.PLISTE[0].NAME, "");
    EXPECT_FALSE(pc.truncated);
}

// Names are padded to 20 characters and followed by a blank, so sizes start in column 22. Longer
// names are not cut and push the size to the right. Folder lines carry no size.
TEST(PcFolder, LineFormat) {
    EXPECT_EQ(disk::pcListLine({"[GAMES]", 0}), "[GAMES]");
    EXPECT_EQ(disk::pcListLine({"X.ATR", 1}), "X.ATR                1");
    EXPECT_EQ(disk::pcListLine({"TWENTY_CHARS_NAME.AT", 5}), "TWENTY_CHARS_NAME.AT 5");
    EXPECT_EQ(disk::pcListLine({"TWENTYFIVE_CHARS_NAME.ATR", 92176}),
              "TWENTYFIVE_CHARS_NAME.ATR 92176");
}

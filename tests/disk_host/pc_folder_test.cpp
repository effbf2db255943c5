// The PC folder list: groups, order, hidden folders, case of extensions, the line format.
#include "disk/host/pc_folder.h"

#include <gtest/gtest.h>

#include "support/disk_image_builder.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// The content is all zero bytes, since these tests look only at names, sizes and whether an entry
// is a folder.
void touch(const TempFolder& f, const std::string& name, std::size_t size) {
    writeBytes(f.path(), name, std::vector<uint8_t>(size));
}

// PCLISTE returns the index of the last row, not a count, and ZEIGEPCFILES takes that index as the
// last row to format, so a result of 7 gives 8 lines.
std::vector<std::string> listing(const std::string& dir) {
    disk::PcFolder pc;
    return pc.ZEIGEPCFILES(pc.PCLISTE(dir));
}
}  // namespace

// Folders come first, then .ATR images, then .XFD, each group sorted without regard to case:
// "b.atr" stands between "A_VERY..." and "GAME.ATR". The hidden folder and notes.txt must not
// appear.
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
    // An image extension on a folder must not move it into the image group.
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
    // 0 is a success here: row 0, the parent, is the last row.
    EXPECT_EQ(pc.PCLISTE(f.str() + "/"), 0);
    EXPECT_EQ(pc.PLISTE[0].NAME, "[..]");
    EXPECT_EQ(pc.PLISTE[0].SIZE, 0);
    ASSERT_GE(pc.PCLISTE("/"), 0);
    for (int32_t i = 0; i < 5; ++i) EXPECT_NE(pc.PLISTE[i].NAME, "[..]");
}

// -1 keeps a failed listing apart from an empty folder, which gives 0. A path that runs through a
// regular file fails in the same way as a missing one.
TEST(PcFolder, UnreadableFolderListsNothing) {
    disk::PcFolder pc;
    EXPECT_EQ(pc.PCLISTE("/no/such/folder/"), -1);
    TempFolder f;
    touch(f, "file", 1);
    EXPECT_EQ(pc.PCLISTE(f.str() + "/file/"), -1);
}

TEST(PcFolder, ListsEveryEntryOfALargeFolder) {
    TempFolder f;
    // Numbers from 1000 to 1599 all have four digits, so sorting by name is also sorting by number
    // and row 600 must be I1599.
    for (int i = 0; i < 600; ++i) touch(f, "I" + std::to_string(1000 + i) + ".ATR", 1);
    disk::PcFolder pc;
    EXPECT_EQ(pc.PCLISTE(f.str()), 600);  // row 0 is "[..]"
    EXPECT_EQ(pc.PLISTE[600].NAME, "I1599.ATR");
    // The argument is an inclusive last row, cut to the rows there are: 5000 gives rows 0 to 600,
    // 9 gives rows 0 to 9.
    EXPECT_EQ(pc.ZEIGEPCFILES(5000).size(), 601u);
    EXPECT_EQ(pc.ZEIGEPCFILES(9).size(), 10u);
    pc.PPUFFERCLEAR();
    EXPECT_TRUE(pc.PLISTE.empty());
}

// What an entry is decides: a 0-byte image is listed as an image, with its size.
TEST(PcFolder, EmptyImageIsNoFolder) {
    TempFolder f;
    touch(f, "EMPTY.ATR", 0);
    disk::PcFolder pc;
    ASSERT_EQ(pc.PCLISTE(f.str() + "/"), 1);
    // The parent row also has size 0, so only isFolder tells the two rows apart.
    EXPECT_TRUE(pc.PLISTE[0].isFolder);
    EXPECT_FALSE(pc.PLISTE[1].isFolder);
    EXPECT_EQ(pc.ZEIGEPCFILES(1)[1], "EMPTY.ATR            0");
}

// Names are padded to 20 columns and one space follows, so sizes start in column 22; a longer name
// keeps the single space and pushes its size right. Folders show no size.
TEST(PcFolder, LineFormat) {
    EXPECT_EQ(disk::pcListLine({"[GAMES]", 0, true}), "[GAMES]");
    EXPECT_EQ(disk::pcListLine({"X.ATR", 1}), "X.ATR                1");
    EXPECT_EQ(disk::pcListLine({"TWENTY_CHARS_NAME.AT", 5}), "TWENTY_CHARS_NAME.AT 5");
    EXPECT_EQ(disk::pcListLine({"TWENTYFIVE_CHARS_NAME.ATR", 92176}),
              "TWENTYFIVE_CHARS_NAME.ATR 92176");
    // Padded by characters: "Ä" and "ß" take two bytes each but one column.
    EXPECT_EQ(disk::pcListLine({"SPIELÄß.ATR", 92176}), "SPIELÄß.ATR          92176");
}

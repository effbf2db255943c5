/*
 * Builds small disks, lets VERZEICHNIS write the whole directory tree into a sink and compares the
 * lines. The image is opened from the builder, so files, directories and the free count must be
 * set up before report() or open(). The report walks with the same directory stack the main window
 * uses, and so the tests look at the disk's state afterwards as well as at the text. Deep, looping
 * and oversized trees check that the walk stays bounded.
 */
#include "viewers/directory_report.h"

#include <gtest/gtest.h>

#include "support/disk_fixture.h"
#include "viewers/generator_context.h"

namespace korvel::test {
namespace {

const std::vector<uint8_t> SOME{1, 2, 3};

class DirectoryReport : public ::testing::Test {
protected:
    DiskFixture f;
    selection::Uebergabe ub;
    viewers::GenContext ctx{f.disk, ub};
    viewers::VectorSink sink;
    DiskImageBuilder b{720, 128};

    std::vector<std::string> report() {
        EXPECT_TRUE(f.open(b));
        viewers::VERZEICHNIS(ctx, sink);
        return sink.lines;
    }
    // The sector count shown in the report is the entry's own field, set apart from the 3 bytes of
    // real data. Sector 361 is the main directory.
    void file(const char* name, int32_t dir = 361, uint16_t sectors = 1) {
        b.addFile(name, "COM", SOME, FileOptions().inDir(dir).withSectorField(sectors));
    }
};

TEST_F(DirectoryReport, AlignsSizesAndDirMarksAtTheLongestLine) {
    b.addFile("AUTORUN", "SYS", SOME, FileOptions().withSectorField(5));
    const int32_t games = b.addDirectory("GAMES");
    b.addFile("PACMAN", "COM", SOME, FileOptions().inDir(games).withSectorField(40));
    b.setFreeCount(567);
    // The longest entry text, the 15 characters of "  +- PACMAN.COM", sets the width: 15 + 8 for
    // the number + 1 blank = 24 columns. Every entry line is filled up to that, with <DIR> ending
    // in the last column.
    const std::vector<std::string> expected{
        "AUTORUN.SYS" + std::string(11, ' ') + "5 ",
        "GAMES" + std::string(14, ' ') + "<DIR>",
        "  +- PACMAN.COM" + std::string(6, ' ') + "40 ",
        "",
        "0567 Sektoren frei",
    };
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(ctx.fontSize, viewers::TEXT_FONT_SIZE);
}

TEST_F(DirectoryReport, WalksDepthFirstAndIndentsEachLevel) {
    file("A");
    const int32_t dir1 = b.addDirectory("DIR1");
    file("B", dir1);
    const int32_t dir2 = b.addDirectory("DIR2", dir1);
    file("C", dir2, 123);
    file("D", dir1);
    file("E");
    b.addDirectory("EMPTY");
    b.setFreeCount(7);
    // The contents of DIR2 come directly below it, before D.COM of the directory above. Each level
    // moves the mark 5 columns to the right, from 2 to 7.
    const std::vector<std::string> expected{
        "A.COM" + std::string(17, ' ') + "1 ",
        "DIR1" + std::string(15, ' ') + "<DIR>",
        "  +- B.COM" + std::string(12, ' ') + "1 ",
        "  +- DIR2" + std::string(10, ' ') + "<DIR>",
        "       +- C.COM" + std::string(5, ' ') + "123 ",
        "  +- D.COM" + std::string(12, ' ') + "1 ",
        "E.COM" + std::string(17, ' ') + "1 ",
        "EMPTY" + std::string(14, ' ') + "<DIR>",
        "",
        "0007 Sektoren frei",
    };
    EXPECT_EQ(report(), expected);
}

TEST_F(DirectoryReport, FollowsTheSortOrderAtEveryLevel) {
    const int32_t dir = b.addDirectory("SUB");
    file("ZZ", dir);
    file("AA", dir);
    file("MM");
    // MM was added after SUB and AA after ZZ, so both levels show whether the order is applied.
    f.disk.SRT = 1;
    const auto lines = report();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 6), "MM.COM");
    EXPECT_EQ(lines[1].substr(0, 3), "SUB");
    EXPECT_EQ(lines[2].substr(0, 11), "  +- AA.COM");
    EXPECT_EQ(lines[3].substr(0, 11), "  +- ZZ.COM");
}

TEST_F(DirectoryReport, RestoresTheMainWindowsDirectory) {
    const int32_t dir = b.addDirectory("SUB");
    file("INNER", dir);
    file("OUTER");
    ASSERT_TRUE(f.open(b));
    // ATLISTE() is the highest index, not the count: with SUB and OUTER it is 1, so this enters
    // entry 0, SUB.
    ASSERT_TRUE(f.disk.enterSubdirectory(f.disk.ALISTE[f.disk.ATLISTE() - 1]));
    ASSERT_EQ(f.disk.ATLISTE(), 0);
    // Distinct marks for the selection, so that a report which leaves its own stack position
    // behind is noticed below.
    f.disk.STAPEL[0].J_AKT = 1;
    ub.I_AKT = 0;
    viewers::VERZEICHNIS(ctx, sink);
    EXPECT_EQ(f.disk.STX, 1);
    EXPECT_EQ(f.disk.STAPEL[1].SECT, dir);
    EXPECT_EQ(f.disk.STAPEL[0].J_AKT, 1);
    EXPECT_EQ(f.disk.ALISTE[0].NAME, "INNER   .COM");
    EXPECT_EQ(ub.I_AKT, 0);
    // SUB, INNER, OUTER, the empty line and the free count: the report starts at the main
    // directory although the window shows SUB.
    EXPECT_EQ(sink.lines.size(), 5u);
}

TEST_F(DirectoryReport, WideTreeAsksForTheSmallFont) {
    int32_t dir = 361;
    for (int level = 0; level < 12; ++level)
        dir = b.addDirectory(std::string("D") + std::to_string(level), dir);
    b.addFile("LONGNAME", "COM", SOME, FileOptions().inDir(dir).withSectorField(1));
    const auto lines = report();
    // level 12: 60 columns of indentation, the name and the size column
    ASSERT_EQ(lines.size(), 15u);
    // 12 levels of 5 columns, 12 characters of LONGNAME.COM, 8 for the number and 1 blank make 81
    // columns.
    EXPECT_EQ(lines[12].size(), 60u + 12u + 8u + 1u);
    EXPECT_EQ(ctx.fontSize, viewers::SMALL_FONT_SIZE);
}

TEST_F(DirectoryReport, LoopingSubdirectoryIsListedButNotEntered) {
    const int32_t dir = b.addDirectory("SUB");
    b.setEntry(dir, 0, 0x10, 8, 361, "BACK");  // points at the root again
    b.setEntry(dir, 1, 0x10, 8, dir, "SELF");
    const auto lines = report();
    // Three entries and the two closing lines; entering BACK or SELF would list the same entries
    // again.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].substr(0, 9), "  +- BACK");
    EXPECT_EQ(lines[2].substr(0, 9), "  +- SELF");
}

TEST_F(DirectoryReport, TreeDeeperThanTheStackStopsAtLevel15) {
    int32_t dir = 361;
    for (int level = 0; level < 18; ++level)
        dir = b.addDirectory(std::string("L") + std::to_string(level), dir);
    const auto lines = report();
    ASSERT_EQ(lines.size(), 16u + 2u);  // levels 0..15 show one subdirectory line each
    // The mark of level 15 stands at column 2 + 14 * 5 = 72.
    EXPECT_EQ(lines[15].substr(72, 4), "+- L");
    // The walk has to climb all the way back after stopping at the full stack.
    EXPECT_EQ(f.disk.STX, 0);
}

TEST_F(DirectoryReport, FullTextAreaIsReportedOnce) {
    for (const char* n : {"A", "B", "C", "D"}) file(n);
    ASSERT_TRUE(f.open(b));
    // Four files against room for two lines: the warning must not come once per dropped line.
    viewers::VectorSink small(2);
    viewers::VERZEICHNIS(ctx, small);
    EXPECT_EQ(small.lines.size(), 2u);
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Warning);
}

}  // namespace
}  // namespace korvel::test

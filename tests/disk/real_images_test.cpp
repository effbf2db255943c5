// End to end over the real images of other authors: every image opens, lists and reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/strings.h"
#include "disk/probe/file_system_probe.h"
#include "support/disk_fixture.h"
#include "support/testdata.h"

using namespace korvel;
using namespace korvel::test;

namespace {
std::vector<std::string> imageNames() {
    std::vector<std::string> names;
    // The error_code form makes a missing folder an empty list instead of an exception, which the
    // test then reports through its check for an empty list.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(testdataDir() / "images", ec))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting makes failures appear in the same order on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

// A fixture that opens its image while it is built. The result is kept in ok because a fatal gtest
// assertion cannot be used in a constructor, so the caller has to check ok before using the disk.
struct Opened : DiskFixture {
    explicit Opened(const std::string& name) {
        disk.PCPFAD = (testdataDir() / "images").string();
        ok = openExisting(name);
    }
    bool ok = false;
};

// Visits every listed entry of the tree below the current level (depth first); returns the
// number of entries seen.
int walkTree(disk::AtariDisk& d, const std::function<void(const disk::AFILES&, int)>& visit) {
    int32_t last = d.ATLISTE();
    // The rows are copied because a recursive call lists another directory into the same ALISTE.
    // Walking the table itself would go on with the child's rows after the return. A last index of
    // -1 gives an empty copy.
    std::vector<disk::AFILES> rows(d.ALISTE.begin(), d.ALISTE.begin() + (last + 1));
    int seen = 0;
    for (const auto& row : rows) {
        visit(row, d.STX);
        ++seen;
        // ATTR 0x10 marks a subdirectory. One that cannot be entered is still visited and counted,
        // but not descended into, and then there is no level to leave.
        if (row.ATTR == 0x10 && d.enterSubdirectory(row)) {
            seen += walkTree(d, visit);
            d.leaveSubdirectory();
            d.ATLISTE();  // the listing of this level again, as the main window does
        }
    }
    return seen;
}
}  // namespace

TEST(RealImages, EveryImageOpensListsAndReads) {
    KORVEL_REQUIRE_TESTDATA();
    auto names = imageNames();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        Opened o(name);
        ASSERT_TRUE(o.ok) << name;
        EXPECT_TRUE(o.dialogs.messages.empty()) << name;
        // Matches a name prefix: rfind with position 0 tests the start of the name and nothing
        // further along.
        bool sparta = name.rfind("atrcopy_sd_", 0) == 0;
        EXPECT_EQ(o.disk.SPARTA, sparta) << name;
        // Boot disks hold no directory to walk; a SpartaDOS disk of 512-byte sectors is told
        // by its fields, not its mark.
        const disk::FileSystem fs = disk::probeFileSystem(o.disk).fs;
        if (sparta || fs == disk::FileSystem::None || fs == disk::FileSystem::Sparta) continue;
        walkTree(o.disk, [&](const disk::AFILES& row, int) {
            if (row.ATTR == 0x10) return;
            bool complete = false;
            auto whole = o.disk.readWholeFile(row.SECT, &complete);
            EXPECT_TRUE(complete) << name << " " << row.NAME;
            int32_t last = o.disk.LESEFILE(row.SECT);
            // The whole read has no length limit, while LESEFILE stops at its 32768-byte buffer,
            // so the expected length is the smaller of both. Its return value is an index, hence
            // the + 1.
            EXPECT_EQ(last + 1, static_cast<int32_t>(std::min<std::size_t>(whole.size(), 32768)))
                << name << " " << row.NAME;
            // The result is not compared. The call runs unpacking and conversion over arbitrary
            // real contents, programs included, and has to come back.
            o.disk.LESETEXT(row.SECT);
        });
    }
}

TEST(RealImages, DoubleDensityImagesListAllTheirFiles) {
    KORVEL_REQUIRE_TESTDATA();
    struct Case {
        const char* name;
        int32_t files, free;
    } cases[] = {
        {"atrcopy_dos_dd_test1.atr", 5, 679},  {"atrcopy_dos_dd_test2.atr", 53, 581},
        {"atrcopy_dos_dd_test5.atr", 58, 613}, {"atrcopy_dos_sd_test5.atr", 58, 541},
        {"atrcopy_dos_ed_test2.atr", 53, 508}, {"xedisk_DOS25.XFD", 2, 628},
    };
    for (const auto& c : cases) {
        Opened o(c.name);
        ASSERT_TRUE(o.ok) << c.name;
        // The listing returns the last index, so one is added for the number of files.
        EXPECT_EQ(o.disk.ATLISTE() + 1, c.files) << c.name;
        EXPECT_EQ(o.disk.ATFREI(), c.free) << c.name;
    }
    Opened dd("atrcopy_dos_dd_test1.atr");
    EXPECT_EQ(dd.disk.LAYOUT, disk::ImageLayout::ShortBootSectors);
    // Fills ALISTE, which the next lines index. The image has 5 files, so row 4 is the last.
    dd.disk.ATLISTE();
    EXPECT_EQ(dd.disk.ALISTE[4].NAME, "A4096   .DAT");
    EXPECT_EQ(dd.disk.LESEFILE(dd.disk.ALISTE[4].SECT), 4095);
}

TEST(RealImages, MyDosSubdirectoriesNest) {
    KORVEL_REQUIRE_TESTDATA();
    Opened o("xedisk_MYDIRS.ATR");
    ASSERT_TRUE(o.ok);
    std::vector<std::string> paths;
    std::vector<std::string> stack;
    walkTree(o.disk, [&](const disk::AFILES& row, int level) {
        // The level is 0 at the root, so cutting the stack to it leaves just the parents of this
        // row and drops names from siblings and deeper levels visited before. For FILE2121 at
        // level 3 that leaves DIR2, DIR21 and DIR212.
        stack.resize(static_cast<std::size_t>(level));
        std::string path;
        for (const auto& s : stack) path += s + "/";
        paths.push_back(path + common::ENTFLEER(row.NAME));
        // Each row is pushed, files too, since an entry is visited before its children. A file's
        // name is cut away by the next visit. The first 11 characters leave out the ">" that ends
        // a directory's name in the listing.
        stack.push_back(common::ENTFLEER(row.NAME.substr(0, 11)));
    });
    // Counts directories as well as files, because both are visited.
    EXPECT_EQ(paths.size(), 13u);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "DIR2/DIR21/DIR212/FILE2121."), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "DIR3/DIR33>"), paths.end());
}

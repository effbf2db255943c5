// korvel-cli on the real disk images of other authors: every image answers info, ls -R and a
// get of every file it lists (the SpartaDOS images too).
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "run_cli.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

std::filesystem::path image(const std::string& name) {
    return testdataDir() / "images" / name;
}

// Takes the paths from the recursive JSON listing and hands each one back to get unchanged, so the
// listing and the path lookup have to agree on every name.
TEST(CliTestdata, EveryImageListsAndEveryFileReads) {
    KORVEL_REQUIRE_TESTDATA();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(testdataDir() / "images")) {
        const std::string path = e.path().string();
        const std::string name = e.path().filename().string();
        EXPECT_EQ(runCli({"info", path}).status, 0) << name;
        const CliRun ls = runCli({"ls", path, "-R", "--json"});
        // Has to stop the test, because the output of a failed ls can't be parsed as JSON.
        ASSERT_EQ(ls.status, 0) << name << ls.err;
        for (const auto& entry : nlohmann::json::parse(ls.out)) {
            // Directories and comments are listed too, but get reads only files.
            if (entry["kind"] != "file") continue;
            const CliRun get = runCli({"get", path, entry["path"]});
            EXPECT_EQ(get.status, 0) << name << " " << entry["path"] << get.err;
            EXPECT_EQ(get.err, "") << name << " " << entry["path"];
            ++files;
        }
    }
    // Keeps the test from passing when the folder is empty or the listings hold no files.
    EXPECT_GT(files, 100);
}

TEST(CliTestdata, KnownImagesListAsExpected) {
    KORVEL_REQUIRE_TESTDATA();
    // A null firstLine or a zero lines means that this value isn't checked; with both, as for
    // xedisk_DOS25.XFD, only the exit status counts.
    struct Case {
        const char* image;
        const char* firstLine;
        std::size_t lines;
    };
    const Case cases[] = {
        {"atari8bitbot_dos2.atr", "DOS     .SYS   39  $0004", 2},
        {"atrcopy_dos_dd_test5.atr", nullptr, 58},  // more than 8 entries per 256-byte sector
        {"atrcopy_dos_ed_test2.atr", nullptr, 53},
        {"xedisk_DOS25.XFD", nullptr, 0},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli({"ls", image(c.image).string()});
        EXPECT_EQ(r.status, 0) << c.image;
        if (c.firstLine) {
            EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.firstLine) << c.image;
        }
        // Without -R there are no headings, so each newline stands for one entry.
        const auto lines = static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
        if (c.lines) {
            EXPECT_EQ(lines, c.lines) << c.image;
        }
    }
}

TEST(CliTestdata, MyDosSubdirectoriesNestThreeLevels) {
    KORVEL_REQUIRE_TESTDATA();
    const CliRun r = runCli({"ls", image("xedisk_MYDIRS.ATR").string(), "--recursive"});
    ASSERT_EQ(r.status, 0) << r.err;
    int headers = 0;
    // Each subdirectory's heading ends in a colon and a newline, and the root has none, so the
    // count is the number of subdirectories listed.
    for (std::size_t at = r.out.find(":\n"); at != std::string::npos;
         at = r.out.find(":\n", at + 1))
        ++headers;
    EXPECT_GE(headers, 3);
    // An empty stderr means that no directory was skipped as a loop or as too deep.
    EXPECT_EQ(r.err, "");
}

TEST(CliTestdata, InfoOfDoubleDensityImage) {
    KORVEL_REQUIRE_TESTDATA();
    const CliRun r = runCli({"info", image("atrcopy_dos_dd_test1.atr").string()});
    // A real disk with the same layout as the builder's DD.ATR in the info test, down to the
    // 128-byte boot sectors; only the free count differs.
    EXPECT_EQ(r.out,
              "format: ATR\nimage size: 183952 bytes\nsector size: 256\nsectors: 720\n"
              "boot sectors: 3 x 128 bytes\ncontainer: atr\nfile system: DOS 2.0D\n"
              "boot: 0 sectors to $0000-$007F, init $0000, flags $00\n"
              "free sectors: 679\nSpartaDOS: no\n");
}

}  // namespace
}  // namespace korvel::test

// korvel-cli sector: one sector as hex and character lines.
#include <gtest/gtest.h>

#include "cli_render/render_run.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

// These tests run the sector command of korvel-cli against small ATR images and check its text,
// error output and exit status. Each test writes a fresh image with one short file into its own
// temporary folder and passes the path on the command line. The output is split into lines, so a
// sector's size shows as its number of 16-byte rows.
struct CliSectorTest : ::testing::Test {
    TempFolder folder;

    std::string image(int32_t sectors, int32_t secLen, const std::string& name = "T.ATR") {
        DiskImageBuilder b(sectors, secLen);
        b.addFile("HELLO", "TXT", std::string_view("Hello"));  // first sector 4
        return b.writeAtr(folder.path(), name).string();
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
            out.push_back(text.substr(at, nl - at));
        return out;
    }
};

TEST_F(CliSectorTest, ShowsOneSector) {
    const std::string path = image(720, 128);
    const RenderRun dec = runKorvelCli({"sector", path, "4"});
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.err, "");
    auto out = lines(dec.out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], "00: 48 65 6C 6C 6F 00 00 00 00 00 00 00 00 00 00 00  Hello...........");
    // The data area ends with the DOS 2 link bytes 00 00 05: no next sector, and 5 bytes in use,
    // the length of "Hello".
    EXPECT_EQ(out[7], "70: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05  ................");
    EXPECT_EQ(runKorvelCli({"sector", path, "$4"}).out, dec.out);
    // $2d0 is 720, the last valid sector, and the hex digits may be lower case.
    EXPECT_EQ(runKorvelCli({"sector", path, "$2d0"}).status, 0);
}

TEST_F(CliSectorTest, DoubleDensityBootSectorsHold128Bytes) {
    const std::string path = image(720, 256);
    EXPECT_EQ(lines(runKorvelCli({"sector", path, "3"}).out).size(), 8u);
    EXPECT_EQ(lines(runKorvelCli({"sector", path, "4"}).out).size(), 16u);
}

TEST_F(CliSectorTest, NumbersOutsideTheDiskAndBadNumbers) {
    const std::string path = image(720, 128);
    // These parse as numbers but miss the range, so they give status 1 and the message repeats
    // them as typed; malformed numbers give 2.
    for (const char* n : {"0", "721", "$FFFF"}) {
        const RenderRun r = runKorvelCli({"sector", path, n});
        EXPECT_EQ(r.status, 1) << n;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("Sector lies outside the disk: ") + n + " (1-720)\n");
    }
    EXPECT_EQ(runKorvelCli({"sector", path, "721", "--lang", "de"}).err,
              "Sektor liegt außerhalb der Disk: 721 (1-720)\n");
    // $12345 has more than 16 bits, and 2D0 lacks the $ that marks hex.
    for (const char* n : {"x", "-1", "$12345", "2D0"})
        EXPECT_EQ(runKorvelCli({"sector", path, n}).status, 2) << n;
    const std::string none = (folder.path() / "NONE.ATR").string();
    EXPECT_EQ(runKorvelCli({"sector", none, "1"}).err,
              none + ": No such file or directory (I/O-Error #2)\n");
}

TEST_F(CliSectorTest, RealDoubleDensityDirectory) {
    KORVEL_REQUIRE_TESTDATA();
    const auto path = testdataDir() / "images" / "atrcopy_dos_dd_test1.atr";
    const RenderRun r = runKorvelCli({"sector", path.string(), "$169"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out).at(0),
              "00: 42 01 00 04 00 41 31 32 38 20 20 20 20 44 41 54  B....A128    DAT");
}

}  // namespace
}  // namespace korvel::test

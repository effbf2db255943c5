// korvel-cli hex, segments, disasm, basic and tree on builder-made and real images.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

using Bytes = std::vector<uint8_t>;

// FF FF, then each segment's start, end and data.
Bytes loadFile(const std::vector<std::pair<uint16_t, Bytes>>& segments) {
    Bytes out{0xFF, 0xFF};
    for (const auto& [start, data] : segments) {
        // The end address is that of the last byte, so the data must not be empty: 32 bytes at
        // $3000 end at $301F.
        const auto end = static_cast<uint16_t>(start + data.size() - 1);
        out.insert(out.end(), {static_cast<uint8_t>(start), static_cast<uint8_t>(start >> 8),
                               static_cast<uint8_t>(end), static_cast<uint8_t>(end >> 8)});
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

Bytes counting(std::size_t n, uint8_t first = 0) {
    Bytes out(n);
    // The values wrap after 255, so 300 bytes starting at 0 end with 43.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(first + i);
    return out;
}

// 10 PRINT "HI":GOTO 10 as SAVEd: header words (VNT 0x1000, empty name table ending in the 0 at
// index 14, STMTAB 0x1001, STMCUR 0x1015), the line and the direct-mode end line.
const Bytes PROGRAM{0x00, 0x00, 0x00, 0x10, 0x00, 0x10, 0x01, 0x10, 0x01, 0x10, 0x15,
                    0x10, 0x1B, 0x10, 0x00, 0x0A, 0x00, 0x14, 0x0B, 0x20, 0x0F, 0x02,
                    'H',  'I',  0x14, 0x14, 0x0A, 0x0E, 0x40, 0x10, 0x00, 0x00, 0x00,
                    0x00, 0x16, 0x00, 0x80, 0x06, 0x06, 0x19, 0x16};

// Empty lines are kept, because the tree report has one before its last line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class CliViews : public ::testing::Test {
protected:
    TempFolder folder;
    std::string image;

    // GAME.COM has code at $2000, 32 bytes of data at $3000 and a RUN vector pointing to the code.
    // Each segment has a 4-byte header after the leading FF FF, so the data starts at file offsets
    // 6, 16 and 52, which the tests expect as byte numbers. DATA.DAT is no load file and has byte
    // numbers 0 to 39.
    void SetUp() override {
        DiskImageBuilder b(720, 128);
        b.addFile("GAME", "COM",
                  loadFile({{0x2000, {0xA9, 0x00, 0x8D, 0x00, 0xD4, 0x60}},
                            {0x3000, counting(32, 0x41)},
                            {0x02E0, {0x00, 0x20}}}));
        b.addFile("DATA", "DAT", counting(40, 0x30));
        b.addFile("PROG", "BAS", PROGRAM);
        b.addFile("NOTBAS", "BAS", counting(60, 0x70));
        const int32_t games = b.addDirectory("GAMES");
        b.addFile("PACMAN", "COM", counting(300), FileOptions().inDir(games).mydos());
        // The tree report prints this stored count, so the expected text doesn't depend on how
        // many sectors the files take up.
        b.setFreeCount(650);
        image = b.writeAtr(folder.path(), "VIEWS.ATR").string();
    }
};

TEST_F(CliViews, SegmentsListsTheLoadFile) {
    const CliRun r = runCli({"segments", image, "GAME.COM"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The two escaped bytes are the UTF-8 form of the umlaut in the column heading.
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "Byte#   Start  Ende    L\xC3\xA4nge",
                                "    6 - $2000  $2005       6",
                                "   16 - $3000  $301F      32",
                                "   52 - $02E0  $02E1       2 -> Run:  $2000",
                            }));
}

TEST_F(CliViews, DisasmStartsAtTheRunAddress) {
    const CliRun r = runCli({"disasm", image, "GAME.COM"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The listing follows the code from the RUN address and stops at RTS; the data segment isn't
    // decoded. The space after RTS belongs to the line.
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "Byte#   Adr.    Code      Mnemo",
                                "    6 - 2000:   A9 00     LDA #$00",
                                "    8 - 2002:   8D 00 D4  STA $D400",
                                "   11 - 2005:   60        RTS ",
                            }));
}

TEST_F(CliViews, HexTakesTheStartAndTheSegment) {
    const CliRun start = runCli({"hex", image, "GAME.COM", "--start", "$3010"});
    EXPECT_EQ(start.status, 0) << start.err;
    // From $3010 only 16 bytes remain in the segment, so there is a heading and one row. The row's
    // byte number is 16 + $10 = 32, and its first value is $41 + $10 = $51.
    ASSERT_EQ(lines(start.out).size(), 2u);
    EXPECT_EQ(lines(start.out)[1],
              "   32 - 3010: 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 60  QRSTUVWXYZ[\\]^_`");
    const CliRun second = runCli({"hex", image, "GAME.COM", "--segment", "2"});
    // Segments are numbered from 1. The second has 32 bytes, which gives two rows below the
    // heading.
    ASSERT_EQ(lines(second.out).size(), 3u);
    EXPECT_EQ(lines(second.out)[1].substr(0, 14), "   16 - 3000: ");
}

TEST_F(CliViews, HexOfADataFileStartsAtAByteNumber) {
    const CliRun r = runCli({"hex", image, "DATA.DAT", "--start", "16"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    // Bytes 16 to 39 make one full row and one of 8 bytes.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].substr(0, 14), "   16 - 0010: ");
    // The characters start at column 63 in a short row too, so the missing hex values must be
    // padded with spaces.
    EXPECT_EQ(out[2].substr(63), "PQRSTUVW");
}

// A start or segment the file does not have is a usage error that names the valid range.
TEST_F(CliViews, HexStartAndSegmentOutsideTheFileAreUsageErrors) {
    const std::string noSegment = "is not a segment of this file (1-3)";
    const std::string noLoadFile =
        "is not a segment of this file (none, the file is no binary load file)";
    // The message lists the ranges in file order, including the RUN vector, which counts as a
    // segment here.
    const std::string outside =
        "lies in no segment of this load file ($2000-$2005, $3000-$301F, $02E0-$02E1)";
    const std::string noByte = "is not a byte number of this file (0-39)";
    struct Case {
        std::string command, file, option, value;
        std::string why;  // stderr starts with "option: value why"
    };
    // Load files take an address for --start, while other files take a byte number. 40 is one past
    // the end of DATA.DAT, and 1e20 must be rejected as a whole, not read as 1.
    const Case cases[] = {
        {"hex", "GAME.COM", "--segment", "0", noSegment},
        {"hex", "GAME.COM", "--segment", "-1", noSegment},
        {"hex", "GAME.COM", "--segment", "99999", noSegment},
        {"hex", "DATA.DAT", "--segment", "1", noLoadFile},
        {"hex", "GAME.COM", "--start", "zz", outside},
        {"disasm", "GAME.COM", "--start", "$5000", outside},
        {"hex", "GAME.COM", "--start", "$20001", outside},
        {"hex", "DATA.DAT", "--start", "-5", noByte},
        {"hex", "DATA.DAT", "--start", "1e20", noByte},
        {"disasm", "DATA.DAT", "--start", "40", noByte},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli({c.command, image, c.file, c.option, c.value});
        EXPECT_EQ(r.status, 2) << c.value;
        EXPECT_EQ(r.out, "");
        // Only the first line is compared, and at() reports an empty error output as an exception
        // instead of reading past the end.
        EXPECT_EQ(lines(r.err).at(0), c.option + ": " + c.value + " " + c.why);
    }
    EXPECT_EQ(lines(runCli({"hex", image, "DATA.DAT", "--segment", "2", "--lang", "de"}).err).at(0),
              "--segment: 2 ist kein Segment dieser Datei (keine, die Datei ist keine Ladedatei)");
    // The edges of the ranges, and 0 for the default start.
    for (const std::vector<std::string>& ok :
         {std::vector<std::string>{"hex", image, "GAME.COM", "--segment", "3"},
          {"hex", image, "GAME.COM", "--start", "$301f"},
          {"hex", image, "GAME.COM", "--start", "0"},
          {"hex", image, "DATA.DAT", "--start", " 39 "}})
        EXPECT_EQ(runCli(ok).status, 0) << ok[4];
}

TEST_F(CliViews, BasicListsTheProgram) {
    const CliRun r = runCli({"basic", image, "PROG.BAS"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "10 PRINT \"HI\":GOTO 10\n");
}

TEST_F(CliViews, GeneratorErrorsGoToStderrWithStatus1) {
    const CliRun notBasic = runCli({"basic", image, "NOTBAS.BAS"});
    EXPECT_EQ(notBasic.status, 1);
    // This message is German even without --lang de, unlike the segments message below, which
    // follows the language option.
    EXPECT_NE(notBasic.err.find("Kein ATARI-Basic!"), std::string::npos) << notBasic.err;
    const CliRun notLoad = runCli({"segments", image, "DATA.DAT"});
    EXPECT_EQ(notLoad.status, 1);
    EXPECT_EQ(notLoad.out, "");
    EXPECT_EQ(notLoad.err, "no standard DOS segment size!\n");
    EXPECT_EQ(runCli({"segments", image, "DATA.DAT", "--lang", "de"}).err,
              "Kein Standard-DOS-Segmentformat!\n");
    // A missing file and a directory give status 1, not the 2 used for wrong options.
    EXPECT_EQ(runCli({"hex", image, "MISSING.COM"}).status, 1);
    EXPECT_EQ(runCli({"disasm", image, "GAMES"}).status, 1);
}

TEST_F(CliViews, TreeReportsTheWholeDisk) {
    const CliRun r = runCli({"tree", image, "--sort", "name"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The last column counts sectors: a sector of 128 bytes holds 125 bytes of data, so the 300
    // bytes of PACMAN.COM take 3. Its line is indented below GAMES, and the free count is filled
    // up to four digits.
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "DATA.DAT" + std::string(14, ' ') + "1 ",
                                "GAME.COM" + std::string(14, ' ') + "1 ",
                                "GAMES" + std::string(14, ' ') + "<DIR>",
                                "  +- PACMAN.COM" + std::string(7, ' ') + "3 ",
                                "NOTBAS.BAS" + std::string(12, ' ') + "1 ",
                                "PROG.BAS" + std::string(14, ' ') + "1 ",
                                "",
                                "0650 sectors free",
                            }));
}

// Subdirectories the report can only show empty are named on stderr, as check names them.
TEST(CliViewsDamaged, TreeSaysWhichDirectoriesLoopOrLeaveTheDisk) {
    TempFolder folder;
    DiskImageBuilder b(720, 128);
    const int32_t games = b.addDirectory("GAMES");
    b.addFile("PACMAN", "COM", counting(20), FileOptions().inDir(games).mydos());
    // Index 0 of each directory is already taken, by PACMAN in GAMES and by GAMES in the root, so
    // both damaged entries go to index 1.
    b.setEntry(games, 1, 0x10, 8, 361, "BACK");  // back to the root
    b.setEntry(361, 1, 0x10, 8, 5000, "FAR");    // beyond the 720 sectors
    const CliRun r = runCli({"tree", b.writeAtr(folder.path(), "LOOP.ATR").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PACMAN.COM"), std::string::npos) << r.out;
    // The comparison covers the order as well: FAR in the root is reported before BACK, which lies
    // one level deeper. The command still succeeds, because the rest of the tree can be shown.
    EXPECT_EQ(r.err,
              "FAR: directory sector 5000 lies outside the disk\n"
              "GAMES>BACK: opens the directory at sector 361, already opened as the root "
              "directory\n");
}

// The BASIC demo disk holds a program and its LISTed text: both must read the same.
TEST(CliViewsRealImages, BasicListingMatchesTheListedText) {
    KORVEL_REQUIRE_TESTDATA();
    const std::string image = (testdataDir() / "images" / "basicdemo_YOURPROG.atr").string();
    const CliRun listing = runCli({"basic", image, "YOUR.BAS"});
    const CliRun text = runCli({"text", image, "YOUR.LST"});
    ASSERT_EQ(listing.status, 0) << listing.err;
    ASSERT_EQ(text.status, 0) << text.err;
    // This checks the BASIC listing against text that comes from the disk itself and not from this
    // program. The text command has to convert the Atari line ends first, or the two could not be
    // equal.
    EXPECT_EQ(listing.out, text.out);
}

}  // namespace
}  // namespace korvel::test

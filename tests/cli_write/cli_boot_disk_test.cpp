// korvel-cli boot-disk and build --autorun end to end: the disk lists, reads back and checks as
// an ordinary DOS disk, info names the loader and its program, and what cannot boot is refused
// in words with nothing written.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a caller has to check separately that
// the file exists when that matters.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the next runCli opens it.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A load file: FF FF, then one segment of `n` bytes at `start` (repeated `layers` times over
// itself), then RUN = start.
std::string program(uint16_t start, std::size_t n, int layers = 1) {
    std::string b = "\xFF\xFF";
    // The end address is inclusive: $2000 with 5000 bytes ends at $3387.
    const auto end = static_cast<uint16_t>(start + n - 1);
    for (int l = 0; l < layers; ++l) {
        // Both addresses go low byte first. They are appended as single chars because a zero byte,
        // as in $2000, would cut a C string short.
        b += {static_cast<char>(start & 0xFF), static_cast<char>(start >> 8),
              static_cast<char>(end & 0xFF), static_cast<char>(end >> 8)};
        // The layer number shifts the pattern, so layers differ in content although they load at
        // the same addresses.
        for (std::size_t k = 0; k < n; ++k) b += static_cast<char>(k * 13 + l);
    }
    // The last segment covers $02E0-$02E1, the run address, and holds `start` low byte first.
    b += {'\xE0',
          '\x02',
          '\xE1',
          '\x02',
          static_cast<char>(start & 0xFF),
          static_cast<char>(start >> 8)};
    return b;
}

class CliBootDisk : public ::testing::Test {
protected:
    TempFolder folder;
    std::string at(const std::string& name) const { return (folder.path() / name).string(); }
};

// Empty options leave the format to the command. Each case has its own image name, so the first
// disk is still there after the loop.
struct FormatCase {
    std::vector<std::string> options;
    const char* image;
    // 512 bytes on the disks with 128-byte sectors, 640 on those with 256-byte sectors.
    const char* loader;  // the boot line's memory range
    int sectors;
};

TEST_F(CliBootDisk, MakesADosDiskThatListsReadsBackAndNamesItsLoader) {
    spill(at("game.xex"), program(0x2000, 5000));
    for (const FormatCase& c :
         {FormatCase{{}, "sd.atr", "$0700-$08FF", 720},
          FormatCase{{"--format", "dos2-dd"}, "dd.atr", "$0700-$097F", 720},
          FormatCase{{"--format", "dos25-ed"}, "ed.xfd", "$0700-$08FF", 1040},
          FormatCase{{"--format", "mydos", "--sectors", "2000", "--sector-size", "256"},
                     "big.atr",
                     "$0700-$097F",
                     2000}}) {
        std::vector<std::string> args = {"boot-disk", at("game.xex"), at(c.image)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun made = runCli(args);
        ASSERT_EQ(made.status, 0) << c.image << made.err;
        EXPECT_NE(made.out.find(std::string("boot loader at ") + c.loader + " runs GAME.XEX"),
                  std::string::npos)
            << made.out;
        EXPECT_NE(runCli({"ls", at(c.image)}).out.find("GAME"), std::string::npos);
        // The host name game.xex was stored in capitals, so the file is asked for as GAME.XEX.
        ASSERT_EQ(runCli({"get", at(c.image), "GAME.XEX", "-o", at("back.xex")}).status, 0);
        EXPECT_EQ(slurp(at("back.xex")), slurp(at("game.xex"))) << c.image;
        EXPECT_EQ(runCli({"check", at(c.image)}).status, 0) << c.image;
        const CliRun info = runCli({"info", at(c.image), "--json"});
        const auto j = nlohmann::json::parse(info.out);
        EXPECT_EQ(j["sectors"], c.sectors);
        EXPECT_EQ(j["boot_loader"]["program"], "GAME.XEX") << info.out;
        EXPECT_EQ(j["boot_loader"]["address"], 0x0700);
        // Removed so that the next round can only compare bytes read from its own disk.
        fs::remove(at("back.xex"));
    }
    EXPECT_NE(
        runCli({"info", at("sd.atr")}).out.find("boot loader: KORVEL 1 at $0700, runs GAME.XEX"),
        std::string::npos);
}

// Layers make the file larger without widening its memory range: three of $8900 bytes give 105236
// bytes, over the 90000 of 720 sectors and under the 130000 of 1040. The range ends at $8FFF, so
// the loader starts on the next page, $9000.
TEST_F(CliBootDisk, TakesTheSmallestStandardFormatThatHoldsTheProgramAndMovesTheLoader) {
    // 100 KB: too much for 720 sectors of 125 bytes, enough for 1040; $0700-$8FFF is taken.
    spill(at("big.xex"), program(0x0700, 0x8900, 3));
    const CliRun made = runCli({"boot-disk", at("big.xex"), at("big.atr"), "--json"});
    ASSERT_EQ(made.status, 0) << made.err;
    const auto j = nlohmann::json::parse(made.out);
    EXPECT_EQ(j["actions"][1]["action"], "boot");
    EXPECT_EQ(j["actions"][1]["loader_start"], 0x9000);
    EXPECT_EQ(j["actions"][1]["run"], 0x0700);
    // Read back from the image itself, so the size is not just what boot-disk reported.
    EXPECT_EQ(nlohmann::json::parse(runCli({"info", at("big.atr"), "--json"}).out)["sectors"],
              1040);
}

struct RefusalCase {
    const char* name;
    std::string program;
    std::vector<std::string> options;
    const char* message;
};

// Each case breaks one thing. The cut file keeps 50 of 112 bytes, so its segment at byte 2 has 44
// of its 100 data bytes. The full one loads $0400-$9BFF, leaving no room for the loader. The huge
// one has 131096 bytes for a 720-sector disk. The last has a 12-letter name where DOS allows 8.
TEST_F(CliBootDisk, RefusesWhatCannotBootInWordsAndWritesNothing) {
    const std::string good = program(0x2000, 100);
    for (const RefusalCase& c :
         {RefusalCase{"text.xex", "HELLO", {}, "Not a binary load file (header at byte 0)"},
          RefusalCase{
              "cut.xex", good.substr(0, 50), {}, "Load file ends inside the segment at byte 2"},
          RefusalCase{"full.xex",
                      program(0x0400, 0x9800),
                      {},
                      "leave no 512 bytes on whole pages below $9C00"},
          RefusalCase{
              "huge.xex", program(0x2000, 0x8000, 4), {"--format", "dos2-sd"}, "Disk too full"},
          RefusalCase{"verylongname.xex", good, {}, "give --name NAME"}}) {
        // The inputs stay in the folder: text.xex and verylongname.xex are used again after the
        // loop.
        spill(at(c.name), c.program);
        std::vector<std::string> args = {"boot-disk", at(c.name), at("out.atr")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // All rounds share this output name, so one stray image would also fail the rounds after
        // it.
        EXPECT_FALSE(fs::exists(at("out.atr"))) << c.name;
    }
    const CliRun de = runCli({"boot-disk", at("text.xex"), at("out.atr"), "--lang", "de"});
    EXPECT_NE(de.err.find("Kein Binär-Ladefile"), std::string::npos) << de.err;
    spill(at("out.atr"), "mine");
    // With --name given the long host name no longer matters, which leaves the existing out.atr as
    // the reason to refuse.
    EXPECT_EQ(
        runCli({"boot-disk", at("verylongname.xex"), at("out.atr"), "--name", "GAME.COM"}).status,
        1);
    EXPECT_EQ(slurp(at("out.atr")), "mine");
}

TEST_F(CliBootDisk, ForceReplacesAnExistingImage) {
    spill(at("game.xex"), program(0x2000, 100));
    spill(at("out.atr"), "mine");
    const CliRun kept = runCli({"boot-disk", at("game.xex"), at("out.atr")});
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find("--force replaces it"), std::string::npos) << kept.err;
    EXPECT_EQ(slurp(at("out.atr")), "mine");
    const CliRun forced = runCli({"boot-disk", at("game.xex"), at("out.atr"), "--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(runCli({"info", at("out.atr")}).out.find("runs GAME.XEX"), std::string::npos);
}

TEST_F(CliBootDisk, BuildBootsIntoTheNamedFileOfTheFolder) {
    const fs::path tree = folder.path() / "tree";
    fs::create_directories(tree / "games");
    spill(tree / "readme.txt", "A disk\x9B");
    spill(tree / "games" / "pac.xex", program(0x3000, 2000));
    const CliRun made = runCli({"build", tree.string(), at("disk.atr"), "--format", "mydos-sd",
                                "--autorun", "games/pac.xex"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("runs GAMES>PAC.XEX"), std::string::npos) << made.out;
    EXPECT_NE(runCli({"info", at("disk.atr")}).out.find("runs GAMES>PAC.XEX"), std::string::npos);
    EXPECT_EQ(runCli({"check", at("disk.atr")}).status, 0);

    // pac.xex lies in games, and a bare name is not searched for in subfolders.
    const CliRun missing = runCli(
        {"build", tree.string(), at("b.atr"), "--format", "mydos-sd", "--autorun", "pac.xex"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("--autorun: no such file in the folder"), std::string::npos);
    // A path that includes the folder itself is found too: the refusal is about the file's
    // content, not a missing file.
    const CliRun text = runCli({"build", tree.string(), at("b.atr"), "--format", "mydos-sd",
                                "--autorun", (tree / "readme.txt").string()});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.err.find("Not a binary load file"), std::string::npos) << text.err;
    // Covers both refused builds, as they name the same image.
    EXPECT_FALSE(fs::exists(at("b.atr")));
}

}  // namespace
}  // namespace korvel::test

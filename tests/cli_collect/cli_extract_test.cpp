// korvel-cli extract: the tree on the PC, names that try to leave the folder, duplicates, no
// overwrite without --force, broken chains.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_fixture.h"
#include "disk/host/host_names.h"
#include "support/crafted_disks.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

std::vector<uint8_t> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path below `root`, relative, sorted ("GAMES/", "GAMES/PACMAN.COM").
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

class CliExtract : public CliTest {
protected:
    fs::path out() const { return folder.path() / "out"; }
};

TEST_F(CliExtract, WritesTheWholeTreeWithOneLinePerFile) {
    const CliRun r = runCli({"extract", writeSample(), out().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tree(out()),
              (std::vector<std::string>{"AUTORUN.SYS", "GAME.COM", "GAMES/", "GAMES/ARCADE/",
                                        "GAMES/ARCADE/README.TXT", "GAMES/PACMAN.COM"}));
    EXPECT_EQ(slurp(out() / "AUTORUN.SYS"), autorun);
    EXPECT_EQ(slurp(out() / "GAMES" / "PACMAN.COM"), pacman);
    const std::string o = out().string();
    EXPECT_EQ(r.out, o + "/AUTORUN.SYS\t375\tok\n" + o + "/GAME.COM\t10\tok\n" + o +
                         "/GAMES/PACMAN.COM\t200\tok\n" + o + "/GAMES/ARCADE/README.TXT\t" +
                         std::to_string(kReadme.size()) + "\tok\n");
}

// Names that mean something to the PC: each lands as a plain file inside the folder, and its
// host name leads back to the Atari name.
TEST_F(CliExtract, CraftedNamesStayInsideAndMapBack) {
    DiskImageBuilder b(720, 128);
    const std::vector<std::pair<std::string_view, std::string_view>> names = {
        {"..", ""},  {"../", "ETC"},       {"/ETC", "PAS"}, {".PROFILE", ""},
        {"", "COM"}, {"A\0B"sv, "\x9B"sv}, {"%2E", ""},     {"~2", "X"}};
    for (const auto& [name, ext] : names) b.addFile(name, ext, sampleBytes(3, 9));
    const int32_t dots = b.addDirectory("..");  // a subdirectory called ".."
    b.addFile("ESCAPE", "", sampleBytes(4, 1), FileOptions().inDir(dots));
    const CliRun r =
        runCli({"extract", b.writeAtr(folder.path(), "C.ATR").string(), out().string()});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(tree(folder.path()).size(), tree(out()).size() + 2);  // C.ATR and out/ only
    EXPECT_EQ(tree(out()), (std::vector<std::string>{"%20.COM", "%252E", "%2E%2E", "%2E%2E%2F.ETC",
                                                     "%2E%2E~2/", "%2E%2E~2/ESCAPE", "%2EPROFILE",
                                                     "%2FETC.PAS", "%7E2.X", "A%00B.%9B"}));
    for (const std::string& host : tree(out())) {
        if (host.back() == '/' || host.find('/') != std::string::npos) continue;
        EXPECT_TRUE(disk::atariName(host).has_value()) << host;
    }
}

TEST_F(CliExtract, DuplicateNamesGetNumbers) {
    DiskImageBuilder b(720, 128);
    b.addFile("GAME", "COM", sampleBytes(5, 1));
    b.addFile("GAME", "COM", sampleBytes(6, 2));
    b.addFile("GAME", "COM", sampleBytes(7, 3));
    b.addDirectory("GAME");
    b.addFile("GAME", "", sampleBytes(8, 4));
    const CliRun r =
        runCli({"extract", b.writeAtr(folder.path(), "D.ATR").string(), out().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tree(out()), (std::vector<std::string>{"GAME.COM", "GAME/", "GAME~2", "GAME~2.COM",
                                                     "GAME~3.COM"}));
    EXPECT_EQ(slurp(out() / "GAME~3.COM"), sampleBytes(7, 3));
    EXPECT_EQ(slurp(out() / "GAME~2"), sampleBytes(8, 4));
}

TEST_F(CliExtract, KeepsExistingFilesUnlessForced) {
    const std::string image = writeSample();
    ASSERT_EQ(runCli({"extract", image, out().string()}).status, 0);
    std::ofstream(out() / "GAME.COM", std::ios::trunc) << "mine";
    fs::remove(out() / "AUTORUN.SYS");

    const CliRun again = runCli({"extract", image, out().string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("/GAME.COM\t-\tnot extracted: a file of that name exists"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(slurp(out() / "GAME.COM"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(slurp(out() / "AUTORUN.SYS"), autorun);  // the missing one is written

    const CliRun forced = runCli({"extract", image, out().string(), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.out;
    EXPECT_EQ(slurp(out() / "GAME.COM"), sampleBytes(10, 3));
    for (const std::string& name : tree(out())) EXPECT_NE(name[0], '.') << "temporary left";
}

// Links planted in the folder are never followed: a linked folder is refused, a linked file is
// kept without --force and replaced (the link itself, not its target) with it.
TEST_F(CliExtract, PlantedLinksAreNeverFollowed) {
    const fs::path outside = folder.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "precious";
    fs::create_directories(out());
    fs::create_directory_symlink(outside, out() / "GAMES");
    fs::create_symlink(outside / "victim", out() / "GAME.COM");

    const std::string image = writeSample();
    const CliRun r = runCli({"extract", image, out().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("/GAMES/\t-\tnot extracted: a file or link of that name is in the way"),
              std::string::npos)
        << r.out;
    const CliRun forced = runCli({"extract", image, out().string(), "--force"});
    EXPECT_EQ(forced.status, 1);
    EXPECT_EQ(tree(outside), std::vector<std::string>{"victim"});
    EXPECT_EQ(slurp(outside / "victim"),
              (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    EXPECT_FALSE(fs::is_symlink(out() / "GAME.COM"));
    EXPECT_EQ(slurp(out() / "GAME.COM"), sampleBytes(10, 3));
}

TEST_F(CliExtract, BrokenChainIsExtractedAsFarAsItGoes) {
    DiskImageBuilder b(720, 128);
    const uint16_t first = b.addFile("LONG", "DAT", sampleBytes(300, 5));  // 4, 5, 6
    b.setLink(first + 1, 900, 125, 0);                                     // second link leaves
    b.setEntry(361, 1, 0x42, 1, 800, "LOST    DAT");
    const CliRun r =
        runCli({"extract", b.writeAtr(folder.path(), "B.ATR").string(), out().string(), "--json"});
    EXPECT_EQ(r.status, 1);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["files"].size(), 2u);
    EXPECT_EQ(j["files"][0]["status"], "incomplete");
    EXPECT_EQ(j["files"][0]["bytes"], 250);
    EXPECT_EQ(j["files"][0]["atari_path"], "LONG.DAT");
    EXPECT_EQ(j["files"][1]["status"], "bad_start");
    const std::vector<uint8_t> data = sampleBytes(300, 5);
    EXPECT_EQ(slurp(out() / "LONG.DAT"), std::vector<uint8_t>(data.begin(), data.begin() + 250));
    EXPECT_FALSE(fs::exists(out() / "LOST.DAT"));
}

// 64 entries on one chain of nearly the whole disk: a 90 KB image would write 4.8 MB. Each file
// is written by its own chain until the repeats of shared sectors add up to the disk's size and
// a MiB (15 copies here); the rest are reported as cross-linked and not written.
TEST_F(CliExtract, EntriesSharingOneLongChainAreWrittenUpToABudget) {
    DiskImageBuilder b(720, 128);
    const std::vector<uint8_t> data = sampleBytes(600 * 125, 7);
    const uint16_t first = b.addFile("LONG", "DAT", data);
    for (int32_t i = 1; i < 64; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "COPY%02d  DAT", static_cast<int>(i));
        b.setEntry(361 + i / 8, i % 8, 0x42, 600, first, name);
    }
    const fs::path image = b.writeAtr(folder.path(), "BOMB.ATR");
    const CliRun r = runCli({"extract", image.string(), out().string(), "--json"});
    EXPECT_EQ(r.status, 1);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["files"].size(), 64u);
    EXPECT_EQ(j["files"][0]["status"], "ok");
    EXPECT_EQ(j["files"][15]["status"], "cross_linked");
    EXPECT_EQ(j["files"][15]["bytes"], data.size());
    EXPECT_EQ(j["files"][15]["message"], "cross-linked: the sectors from " + std::to_string(first) +
                                             " on also belong to LONG.DAT");
    EXPECT_EQ(j["files"][16]["status"], "cross_linked");
    EXPECT_EQ(j["files"][16]["bytes"], 0);
    EXPECT_EQ(j["files"][63]["message"],
              "not extracted, cross-linked: the sectors from " + std::to_string(first) +
                  " on belong to LONG.DAT already, and shared sectors were written again as "
                  "much as the disk holds");
    EXPECT_EQ(tree(out()).size(), 16u);
    EXPECT_EQ(slurp(out() / "LONG.DAT"), data);
    EXPECT_EQ(slurp(out() / "COPY15.DAT"), data);
}

// A crafted disk of 65535 sectors whose 63,064 file entries in 1000 directories all share one
// chain through every sector: the chain is written twice (the second time within the budget for
// repeats), the directories are made, the report names the first entries that share it and
// counts the rest; check, too, names the first and counts the rest.
TEST_F(CliExtract, CraftedDiskOfEntriesSharingOneChain) {
    const fs::path image = sharedChainDisk(65535, 1000).writeAtr(folder.path(), "HUGE.ATR");
    const CliRun r = runCli({"extract", image.string(), out().string()});
    EXPECT_EQ(r.status, 1);
    std::istringstream text(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 258u) << r.out.substr(0, 2000);
    const std::string folderShown = out().string();
    EXPECT_EQ(lines[0], folderShown + "/D0/D0/F0.DAT\t" + std::to_string(65532 * 253) + "\tok");
    EXPECT_EQ(lines[1], folderShown + "/D0/D0/F1.DAT\t" + std::to_string(65532 * 253) +
                            "\tcross-linked: the sectors from 4 on also belong to D0>D0>F0.DAT");
    EXPECT_EQ(lines[2], folderShown +
                            "/D0/D0/F2.DAT\t-\tnot extracted, cross-linked: the sectors from 4 on "
                            "belong to D0>D0>F0.DAT already, and shared sectors were written again "
                            "as much as the disk holds");
    EXPECT_EQ(lines.back(),
              folderShown + "\t-\t... and 62807 more entries with the status cross_linked");
    EXPECT_EQ(fs::file_size(out() / "D0" / "D0" / "F0.DAT"), 65532u * 253u);
    EXPECT_TRUE(fs::is_directory(out() / "D14" / "D39"));

    const CliRun check = runCli({"check", image.string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("D14>F41.DAT: 65532 sectors also held by D14>F40.DAT: 4-65535\n"
                             "... and 63062 more entries sharing sectors 4-65535\n"),
              std::string::npos)
        << check.out.substr(0, 2000);
}

TEST_F(CliExtract, FilesOfAnyLength) {
    DiskImageBuilder b(720, 128);
    const std::vector<uint8_t> big = sampleBytes(40000, 2);  // beyond the 32 KiB file buffer
    b.addFile("BIG", "DAT", big);
    ASSERT_EQ(
        runCli({"extract", b.writeAtr(folder.path(), "L.ATR").string(), out().string()}).status, 0);
    EXPECT_EQ(slurp(out() / "BIG.DAT"), big);
}

TEST_F(CliExtract, RealImagesGiveWhatGetGives) {
    KORVEL_REQUIRE_TESTDATA();
    int files = 0;
    for (const char* name :
         {"images/xedisk_MYDIRS.ATR", "images/atrcopy_dos_dd_test2.atr", "images/xedisk_DOS25.XFD",
          "images/atari8bitbot_MSBASIC.atr", "odd/cbc_JMeine.atr"}) {
        const fs::path image = testdataDir() / name;
        if (!fs::exists(image)) continue;
        const fs::path dir = out() / fs::path(name).filename();
        const CliRun r = runCli({"extract", image.string(), dir.string(), "--json"});
        // MSBASIC's TEST.TMP was left open over CIOUSR's sectors, and JMeine's STPLAN.TXT and
        // SOUND.BAS run from sectors of their own into ADVMONS.TXT's: each is written by its
        // own chain, reported as cross-linked.
        const bool crossLinked =
            name == "images/atari8bitbot_MSBASIC.atr"sv || name == "odd/cbc_JMeine.atr"sv;
        ASSERT_EQ(r.status, crossLinked ? 1 : 0) << name << r.err;
        const auto result = nlohmann::json::parse(r.out);
        for (const auto& f : result["files"]) {
            if (f["atari_path"] == "CIOUSR") {
                EXPECT_EQ(f["status"], "cross_linked");
            }
            const CliRun get = runCli({"get", image.string(), f["atari_path"].get<std::string>()});
            const std::vector<uint8_t> expected(get.out.begin(), get.out.end());
            EXPECT_EQ(slurp(f["path"].get<std::string>()), expected) << f["path"];
            ++files;
        }
    }
    EXPECT_GE(files, 60);
}

}  // namespace
}  // namespace korvel::test

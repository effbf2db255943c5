// korvel-cli's changing commands end to end: new against the templates, put/get round trips
// on copies of real disks, extract-then-put names, -o/--backup/--json, messages in German,
// refusals, and the original left intact when the write fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class CliWrite : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path at(const std::string& name) const { return folder.path() / name; }
    // A writable copy of a real image.
    std::string copyOf(const std::string& image) {
        const fs::path to = at(image);
        fs::copy_file(testdataDir() / "images" / image, to);
        fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
        return to.string();
    }
    // Names of the folder's entries (to see that no temporary file was left).
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CliWrite, NewWritesTheTemplatesAndRefusesToOverwrite) {
    KORVEL_REQUIRE_TESTDATA();
    for (const auto& [format, tpl] : {std::pair{"dos2-sd", "atrcopy_tpl_dos2sd.atr"},
                                      std::pair{"dos25-ed", "atrcopy_tpl_dos2ed.atr"},
                                      std::pair{"dos2-dd", "atrcopy_tpl_dos2dd.atr"}}) {
        const std::string image = at(std::string(format) + ".atr").string();
        ASSERT_EQ(runCli({"new", image, "--format", format}).status, 0);
        auto expected = slurp(testdataDir() / "images" / tpl);
        // DOS 2.5 keeps sector 720 used in VTOC2 (byte 84); that builder leaves it free.
        if (format == std::string("dos25-ed")) expected.at(16 + 1023 * 128 + 84) = 0x7F;
        EXPECT_EQ(slurp(image), expected) << format;
    }
    const CliRun again = runCli({"new", at("dos2-sd.atr").string(), "--format", "mydos-sd"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("exists"), std::string::npos) << again.err;
    EXPECT_EQ(
        runCli({"new", at("big.xfd").string(), "--format", "mydos", "--sectors", "2000"}).status,
        1);
    ASSERT_EQ(runCli({"new", at("ed.xfd").string(), "--format", "dos25-ed"}).status, 0);
    EXPECT_EQ(fs::file_size(at("ed.xfd")), 133120u);
}

TEST_F(CliWrite, PutThenGetGivesTheBytesBackAndCheckIsClean) {
    KORVEL_REQUIRE_TESTDATA();
    for (const char* image : {"atrcopy_dos_sd_test3.atr", "atrcopy_dos_ed_test2.atr",
                              "atrcopy_dos_dd_test3.atr", "xedisk_MYDIRS.ATR"}) {
        const std::string disk = copyOf(image);
        std::string data;
        for (int i = 0; i < 3000; ++i) data += static_cast<char>(i * 31);
        spill(at("data.bin"), data);
        spill(at("empty"), "");
        ASSERT_EQ(runCli({"put", disk, at("data.bin").string(), at("empty").string()}).status, 0)
            << image;
        EXPECT_EQ(runCli({"get", disk, "DATA.BIN"}).out, data) << image;
        EXPECT_EQ(runCli({"get", disk, "EMPTY"}).out, "") << image;
        EXPECT_EQ(runCli({"check", disk}).status, 0) << image;
    }
}

// Names DOS can address come back as they were; others (written by other tools) are refused
// with the rule, since DOS could not open, delete or rename such a file again.
TEST_F(CliWrite, ExtractThenPutRestoresDosNamesAndRefusesOthers) {
    DiskImageBuilder b(720, 128);
    b.addFile("GAME1", "COM", std::string("game"));
    b.addFile("NOEXT", "", std::string("plain"));
    b.addFile("A/B", "TXT", std::string("slash"));
    b.addFile("ODD", "X%~", std::string("odd"));
    const std::string src = b.writeAtr(folder.path(), "SRC.ATR").string();
    ASSERT_EQ(runCli({"extract", src, at("out").string()}).status, 0);
    const std::string disk = at("NEW.ATR").string();
    ASSERT_EQ(runCli({"new", disk, "--format", "dos2-sd"}).status, 0);
    for (const char* name : {"GAME1.COM", "NOEXT"})
        ASSERT_EQ(runCli({"put", disk, (at("out") / name).string()}).status, 0) << name;
    for (const char* name : {"A%2FB.TXT", "ODD.X%25%7E"}) {
        const CliRun r = runCli({"put", disk, (at("out") / name).string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("A-Z first, then A-Z and 0-9"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("give --as NAME"), std::string::npos) << r.err;
    }
    const CliRun again = runCli({"extract", disk, at("again").string()});
    ASSERT_EQ(again.status, 0);
    for (const char* name : {"GAME1.COM", "NOEXT"})
        EXPECT_EQ(slurp(at("again") / name), slurp(at("out") / name)) << name;
}

TEST_F(CliWrite, OutputBackupAndJson) {
    KORVEL_REQUIRE_TESTDATA();
    const std::string disk = copyOf("atrcopy_dos_sd_test1.atr");
    const auto original = slurp(disk);
    spill(at("x.txt"), "hello");
    const std::string out = at("out.atr").string();
    ASSERT_EQ(runCli({"put", disk, at("x.txt").string(), "-o", out}).status, 0);
    EXPECT_EQ(slurp(disk), original);
    EXPECT_EQ(runCli({"get", out, "X.TXT"}).out, "hello");

    const auto withX = slurp(out);
    const CliRun r = runCli({"rm", out, "X.TXT", "--backup", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["actions"][0]["action"], "rm");
    EXPECT_EQ(j["actions"][0]["path"], "X.TXT");
    EXPECT_TRUE(j["healthy"].get<bool>());
    EXPECT_EQ(slurp(out + ".bak"), withX);
    EXPECT_NE(runCli({"get", out, "X.TXT"}).status, 0);
}

// The commands of one path take the positionals after it as their own (mv's new name).
TEST_F(CliWrite, RenameLockAndFoldersByPath) {
    const std::string disk = at("m.atr").string();
    ASSERT_EQ(runCli({"new", disk, "--format", "mydos-sd"}).status, 0);
    spill(at("x.txt"), "hello");
    ASSERT_EQ(runCli({"mkdir", disk, "GAMES"}).status, 0);
    ASSERT_EQ(runCli({"put", disk, at("x.txt").string(), "--to", "GAMES"}).status, 0);
    const CliRun mv = runCli({"mv", disk, "GAMES>X.TXT", "Y.TXT"});
    ASSERT_EQ(mv.status, 0) << mv.err;
    EXPECT_EQ(runCli({"get", disk, "GAMES>Y.TXT"}).out, "hello");
    ASSERT_EQ(runCli({"mv", disk, "GAMES", "PLAY"}).status, 0);
    ASSERT_EQ(runCli({"lock", disk, "PLAY>Y.TXT"}).status, 0);
    EXPECT_EQ(runCli({"rm", disk, "PLAY>Y.TXT"}).status, 1);
    ASSERT_EQ(runCli({"unlock", disk, "PLAY>Y.TXT"}).status, 0);
    ASSERT_EQ(runCli({"rm", disk, "PLAY>Y.TXT"}).status, 0);
    EXPECT_EQ(runCli({"rmdir", disk, "PLAY"}).status, 0);
    EXPECT_NE(runCli({"mkdir", disk, "A", "B"}).status, 0);  // one path only
    EXPECT_EQ(runCli({"check", disk}).status, 0);
}

TEST_F(CliWrite, RefusalsSayWhyInTheChosenLanguage) {
    KORVEL_REQUIRE_TESTDATA();
    const std::string disk = at("d.atr").string();
    ASSERT_EQ(runCli({"new", disk, "--format", "dos2-sd"}).status, 0);
    spill(at("big"), std::string(707 * 125 + 1, 'x'));
    const CliRun full = runCli({"put", disk, at("big").string(), "--lang", "de"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("708 Sektoren nötig, 707 frei"), std::string::npos) << full.err;
    spill(at("toolongname.txt"), "x");
    const CliRun name = runCli({"put", disk, at("toolongname.txt").string()});
    EXPECT_EQ(name.status, 1);
    EXPECT_NE(name.err.find("toolongname.txt"), std::string::npos) << name.err;
    EXPECT_EQ(runCli({"put", disk, at("toolongname.txt").string(), "--as", "SHORT.TXT"}).status, 0);
    EXPECT_EQ(runCli({"mkdir", disk, "GAMES"}).status, 1);  // DOS 2.0 has no subdirectories
    const std::string sparta = copyOf("atrcopy_sd_sd_test1.atr");
    const CliRun sp = runCli({"put", sparta, at("big").string()});
    EXPECT_EQ(sp.status, 1);
    EXPECT_NE(sp.err.find("SpartaDOS"), std::string::npos) << sp.err;
}

// PC files whose names give one Atari name would replace each other: each such group is named
// before anything is written, with --force or not.
TEST_F(CliWrite, PutAndBuildRefusePcFilesThatGiveOneAtariName) {
    const std::string disk = at("d.atr").string();
    ASSERT_EQ(runCli({"new", disk, "--format", "dos2-sd"}).status, 0);
    const auto original = slurp(disk);
    fs::create_directory(at("other"));
    for (const char* name : {"A.TXT", "a~2.txt", "b.txt", "C.TXT"}) spill(at(name), name);
    spill(at("other") / "a.txt", "other");
    const struct {
        std::vector<std::string> files;
        std::string named;  // the group the message names
    } cases[] = {
        {{"A.TXT", "a~2.txt"}, "A.TXT (" + at("A.TXT").string() + ", " + at("a~2.txt").string()},
        {{"b.txt", "A.TXT", "other/a.txt"},
         "A.TXT (" + at("A.TXT").string() + ", " + (at("other") / "a.txt").string() + ")"},
        {{"C.TXT", "C.TXT"}, "C.TXT ("},
    };
    for (const auto& c : cases)
        for (const bool force : {false, true}) {
            std::vector<std::string> args = {"put", disk};
            for (const std::string& f : c.files) args.push_back(at(f).string());
            if (force) args.push_back("--force");
            const CliRun r = runCli(args);
            EXPECT_EQ(r.status, 1) << c.named;
            EXPECT_NE(r.err.find("Several PC files would get the same Atari name; nothing "
                                 "written: " +
                                 c.named),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(slurp(disk), original);
        }
    // build takes names the same way: a folder holding two such files is refused as a whole.
    fs::create_directories(at("tree") / "SUB");
    spill(at("tree") / "SUB" / "A.TXT", "1");
    spill(at("tree") / "SUB" / "a~2.txt", "2");
    const CliRun build =
        runCli({"build", at("tree").string(), at("b.atr").string(), "--format", "mydos-dd"});
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find("A.TXT (" + (at("tree") / "SUB" / "A.TXT").string() + ", " +
                             (at("tree") / "SUB" / "a~2.txt").string() + ")"),
              std::string::npos)
        << build.err;
    EXPECT_FALSE(fs::exists(at("b.atr")));
}

TEST_F(CliWrite, AFailedWriteLeavesTheImageAndNoTemporaryFile) {
    KORVEL_REQUIRE_TESTDATA();
    const std::string disk = copyOf("atrcopy_dos_sd_test1.atr");
    const auto original = slurp(disk);
    spill(at("x.txt"), std::string(5000, 'x'));
    fs::create_directory(at("taken"));
    const auto before = entries();
    // The result cannot be renamed over a folder; the temporary file is gone again.
    EXPECT_EQ(runCli({"put", disk, at("x.txt").string(), "-o", at("taken").string()}).status, 1);
    // A file-size limit makes the write itself fail half way (like a full disk).
    const std::string limited = "trap '' XFSZ; ulimit -f 50; exec '" KORVEL_CLI_PATH "' put '" +
                                disk + "' '" + at("x.txt").string() + "' 2>/dev/null";
    EXPECT_NE(std::system(limited.c_str()), 0);
    EXPECT_EQ(slurp(disk), original);
    EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// Every path below `root`, relative, sorted, with the bytes of the files.
std::map<std::string, std::vector<uint8_t>> treeOf(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).string()] =
            e.is_directory() ? std::vector<uint8_t>{} : slurp(e.path());
    return out;
}

TEST_F(CliWrite, BuildThenExtractGivesTheTreeBack) {
    const fs::path tree = at("tree");
    fs::create_directories(tree / "GAMES" / "ARCADE");
    fs::create_directories(tree / "EMPTY");
    spill(tree / "README.TXT", "hello");
    spill(tree / "NOTHING", "");
    spill(tree / "GAMES" / "PAC.COM", std::string(5000, 'p'));
    spill(tree / "GAMES" / "ARCADE" / "HI.DAT", std::string(253, 'h'));
    const std::string image = at("tree.atr").string();
    const CliRun r = runCli({"build", tree.string(), image, "--format", "mydos-dd"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(runCli({"check", image}).status, 0);
    ASSERT_EQ(runCli({"extract", image, at("back").string()}).status, 0);
    EXPECT_EQ(treeOf(at("back")), treeOf(tree));
}

TEST_F(CliWrite, BuildRefusesWhatTheFormatCannotHoldAndWritesNothing) {
    const fs::path tree = at("tree");
    fs::create_directories(tree / "SUB");
    spill(tree / "SUB" / "X", "x");
    const CliRun dos2 =
        runCli({"build", tree.string(), at("a.atr").string(), "--format", "dos2-sd"});
    EXPECT_EQ(dos2.status, 1);
    EXPECT_NE(dos2.err.find("MyDOS"), std::string::npos) << dos2.err;
    fs::remove_all(tree / "SUB");
    spill(tree / "BIG", std::string(800 * 125, 'b'));
    const CliRun full =
        runCli({"build", tree.string(), at("b.atr").string(), "--format", "dos2-sd"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("800 sectors needed, 707 free"), std::string::npos) << full.err;
    EXPECT_FALSE(fs::exists(at("a.atr")));
    EXPECT_FALSE(fs::exists(at("b.atr")));
}

// A link to a folder is no folder to walk into (this one leads in a circle): it is refused as
// a file that cannot be read, and nothing is written.
TEST_F(CliWrite, BuildDoesNotFollowALinkToAFolder) {
    const fs::path tree = at("tree");
    fs::create_directories(tree / "SUB");
    spill(tree / "SUB" / "X", "x");
    fs::create_directory_symlink(tree, tree / "SUB" / "LOOP");
    const CliRun r = runCli({"build", tree.string(), at("c.atr").string(), "--format", "mydos-dd"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("LOOP"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(at("c.atr")));
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

TEST_F(CliWrite, CheckRepairFixesTheBitmapAndReportsWhatItLeaves) {
    const fs::path damaged = fs::path(KORVEL_SOURCE_DIR) / "tests/data/damaged/chain_loops.atr";
    const std::string disk = at("loops.atr").string();
    fs::copy_file(damaged, disk);
    const auto original = slurp(disk);
    const std::string out = at("fixed.atr").string();
    const CliRun r = runCli({"check", "--repair", disk, "-o", out});
    EXPECT_EQ(r.status, 1);  // the loops remain
    EXPECT_NE(r.out.find("VTOC: marked_free"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SELF.TXT: chain loops"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(disk), original);
    const CliRun again = runCli({"check", out, "--json"});
    const auto j = nlohmann::json::parse(again.out);
    for (const auto& f : j["findings"]) EXPECT_EQ(f["kind"], "chain_loop") << f;
    EXPECT_EQ(runCli({"check", "--repair", disk, at("other.atr").string()}).status, 2);
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// DOS 2.5 counts free sectors in two places; every figure korvel-cli gives is their sum, what
// DOS 2.5 itself reports.
TEST_F(CliWrite, OneFreeCountOnDos25Disks) {
    const std::string disk = at("ed.atr").string();
    const CliRun made = runCli({"new", disk, "--format", "dos25-ed"});
    ASSERT_EQ(made.status, 0);
    EXPECT_NE(made.out.find("1010 sectors free"), std::string::npos) << made.out;
    EXPECT_NE(runCli({"info", disk}).out.find("free sectors: 1010\n"), std::string::npos);
    spill(at("big.dat"), std::string(800 * 125, 'b'));
    const CliRun put = runCli({"put", disk, at("big.dat").string(), "--json"});
    ASSERT_EQ(put.status, 0) << put.err;
    EXPECT_EQ(nlohmann::json::parse(put.out)["free_sectors"], 210);
    EXPECT_EQ(nlohmann::json::parse(runCli({"info", disk, "--json"}).out)["free_sectors"], 210);
    const CliRun full = runCli({"put", disk, at("big.dat").string(), "--as", "MORE.DAT"});
    EXPECT_NE(full.err.find("800 sectors needed, 210 free"), std::string::npos) << full.err;
}

// DOS 2.x boot sectors load DOS.SYS from the sector in their bytes 15-16: build --boot puts
// DOS.SYS first, before a file whose name sorts before it, and points them there.
TEST_F(CliWrite, BuildWithDosBootSectorsPointsThemAtDosSys) {
    std::string boot(384, '\0');
    const uint8_t start[] = {0x00, 0x03, 0x00, 0x07, 0x40, 0x15, 0x4C, 0x14, 0x07,
                             0x03, 0x03, 0x00, 0x7C, 0x1A, 0x01, 0x04, 0x00, 0x7D};
    std::copy(std::begin(start), std::end(start), boot.begin());
    spill(at("boot.bin"), boot);
    const fs::path tree = at("tree");
    fs::create_directories(tree);
    spill(tree / "AUTORUN.SYS", std::string(300, 'a'));  // after DOS.SYS's 32 sectors
    spill(tree / "DOS.SYS", std::string(4000, 'd'));
    const std::string image = at("boot.atr").string();
    ASSERT_EQ(runCli({"build", tree.string(), image, "--format", "dos2-sd", "--boot",
                      at("boot.bin").string()})
                  .status,
              0);
    const auto bytes = slurp(image);
    EXPECT_EQ(bytes[16 + 14], 1);
    EXPECT_EQ(bytes[16 + 15] + 256 * bytes[16 + 16], 4);
    EXPECT_NE(runCli({"ls", image}).out.find("AUTORUN .SYS    3  $0024"), std::string::npos);
    EXPECT_EQ(runCli({"check", image}).status, 0);
}

}  // namespace
}  // namespace korvel::test

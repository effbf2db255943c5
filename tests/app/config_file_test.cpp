/*
 * Checks how the settings are written to and read from a text file of eight lines: six extension
 * lists, the work folder and the language. The fixture gives each test an empty folder of its own,
 * and the tests compare bytes on disk or the fields read back. Further tests cover the character
 * limit, failing reads and writes, and the form of the work folder.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using korvel::app::configPath;
using korvel::app::Konfiguration;
using korvel::app::LADECFG;
using korvel::app::SCHREIBECFG;

namespace {

class ConfigFile : public ::testing::Test {
protected:
    fs::path dir;
    std::string path;
    void SetUp() override {
        // Process number and test name keep tests that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("korvel_cfg_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = configPath(dir.string());
    }
    void TearDown() override {
        // The failed write test takes the write permission away; if it stops early, the folder
        // could not be emptied without this.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string content() {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The empty seventh line is the work folder, which has no default; the language closes the file
// with a line end of its own.
TEST_F(ConfigFile, DefaultsWrittenAsTheEightLinesOfAFirstStart) {
    EXPECT_EQ(SCHREIBECFG(path, Konfiguration{}), 0);
    EXPECT_EQ(content(),
              "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
              "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n\r\nde\r\n");
    EXPECT_EQ(fs::path(path).filename(), "korvel.cfg");
}

TEST_F(ConfigFile, WriteThenReadGivesTheSameSettings) {
    Konfiguration out;
    out.EXT.EXT_TXT = "TXT";
    // An empty list in the middle must keep its line, or the later settings would move up by one.
    out.EXT.EXT_QUE = "";
    out.EXT.EXT_BIN = "XEX,COM";
    out.EXT.EXT_PIC = "MIC,GR9";
    out.EXT.EXT_FNT = "FNT";
    out.EXT.EXT_BAS = "BAS,TBA";
    out.WORK_DIR = "/home/user/Atari Disks/";
    out.SPRACHE = "en";
    ASSERT_EQ(SCHREIBECFG(path, out), 0);
    Konfiguration in;
    ASSERT_EQ(LADECFG(path, in), 0);
    EXPECT_EQ(in.EXT.EXT_TXT, "TXT");
    EXPECT_EQ(in.EXT.EXT_QUE, "");
    EXPECT_EQ(in.EXT.EXT_BIN, "XEX,COM");
    EXPECT_EQ(in.EXT.EXT_PIC, "MIC,GR9");
    EXPECT_EQ(in.EXT.EXT_FNT, "FNT");
    EXPECT_EQ(in.EXT.EXT_BAS, "BAS,TBA");
    EXPECT_EQ(in.WORK_DIR, "/home/user/Atari Disks/");
    EXPECT_EQ(in.SPRACHE, "en");
}

// The defaults are not empty, for example "BAS" and "de", so this shows that missing lines
// overwrite them.
TEST_F(ConfigFile, ShortFileLeavesMissingLinesEmpty) {
    put("TXT\r\nSRC\r\n");
    Konfiguration cfg;
    ASSERT_EQ(LADECFG(path, cfg), 0);
    EXPECT_EQ(cfg.EXT.EXT_TXT, "TXT");
    EXPECT_EQ(cfg.EXT.EXT_QUE, "SRC");
    EXPECT_EQ(cfg.EXT.EXT_BIN, "");
    EXPECT_EQ(cfg.EXT.EXT_BAS, "");
    EXPECT_EQ(cfg.WORK_DIR, "");
    EXPECT_EQ(cfg.SPRACHE, "");
}

// The lists stop at 40 characters and the language at two, while the folder of 302 characters
// stays whole. The rest of a cut line must be skipped: otherwise the last ten letters A would be
// taken for the next list. The ninth line is ignored.
TEST_F(ConfigFile, LongLinesAreCutAtTheirLimitAndTheNextLineStillRead) {
    const std::string fifty(50, 'A');
    const std::string longDir = "/" + std::string(300, 'd') + "/";
    put(fifty + "\r\nSRC\r\n" + fifty + "\r\n\r\n\r\n\r\n" + longDir +
        "\r\nenglish\r\nignored\r\n");
    Konfiguration cfg;
    ASSERT_EQ(LADECFG(path, cfg), 0);
    EXPECT_EQ(cfg.EXT.EXT_TXT, std::string(40, 'A'));
    EXPECT_EQ(cfg.EXT.EXT_QUE, "SRC");
    EXPECT_EQ(cfg.EXT.EXT_BIN, std::string(40, 'A'));
    EXPECT_EQ(cfg.WORK_DIR, longDir);
    EXPECT_EQ(cfg.SPRACHE, "en");
}

TEST_F(ConfigFile, LineEndsOfOtherSystemsAndAMissingLastEnd) {
    // A CR, an LF and a CR LF pair each end one line. Were the pair counted twice, PIC would slip
    // into the list after its own. The two empty lines stand for the font and BASIC lists.
    put("TXT\nSRC\rBIN\r\nPIC\n\n\n/tmp/\nen");
    Konfiguration cfg;
    ASSERT_EQ(LADECFG(path, cfg), 0);
    EXPECT_EQ(cfg.EXT.EXT_TXT, "TXT");
    EXPECT_EQ(cfg.EXT.EXT_QUE, "SRC");
    EXPECT_EQ(cfg.EXT.EXT_BIN, "BIN");
    EXPECT_EQ(cfg.EXT.EXT_PIC, "PIC");
    EXPECT_EQ(cfg.WORK_DIR, "/tmp/");
    EXPECT_EQ(cfg.SPRACHE, "en");
}

TEST_F(ConfigFile, LimitCountsCharactersAndNeverSplitsOne) {
    // Each umlaut takes two bytes in UTF-8, so four characters are seven bytes here.
    EXPECT_EQ(korvel::app::firstCharacters("ÄÖÜabc", 4), "ÄÖÜa");
    EXPECT_EQ(korvel::app::firstCharacters("ab", 40), "ab");
    EXPECT_EQ(korvel::app::firstCharacters("dé", 2), "dé");
    EXPECT_EQ(korvel::app::firstCharacters("\xC3", 2), "\xC3");  // cut sequence stays as read
}

// SetUp creates the folder but not the file.
TEST_F(ConfigFile, MissingFileReportsAnErrorAndKeepsTheSettings) {
    Konfiguration cfg;
    cfg.WORK_DIR = "/keep/";
    EXPECT_NE(LADECFG(path, cfg), 0);
    EXPECT_EQ(cfg.WORK_DIR, "/keep/");
}

TEST_F(ConfigFile, FailedWriteKeepsTheOldFile) {
    // Root could write in spite of the permissions, and the expected failure would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    put("OLD\r\n");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SCHREIBECFG(path, Konfiguration{}), 5);  // access denied
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(content(), "OLD\r\n");
    // A single entry means that the failed attempt left no additional file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ConfigFile, WriteIntoAMissingFolderFails) {
    EXPECT_EQ(SCHREIBECFG((dir / "gone" / "korvel.cfg").string(), Konfiguration{}), ENOENT);
}

// Relative names are joined to the start folder, an empty name stays empty, and a start folder of
// "/" must not lead to a double slash.
TEST(WorkDir, NormalizedToAnAbsoluteFolderWithTrailingSlash) {
    using korvel::app::normalizedWorkDir;
    EXPECT_EQ(normalizedWorkDir("", "/start"), "");
    EXPECT_EQ(normalizedWorkDir("/a/b/", "/start"), "/a/b/");
    EXPECT_EQ(normalizedWorkDir("/a/b", "/start"), "/a/b/");
    EXPECT_EQ(normalizedWorkDir("samples/", "/start"), "/start/samples/");
    EXPECT_EQ(normalizedWorkDir("samples", "/"), "/samples/");
}

}  // namespace

// korvel-cli on SpartaDOS disks: the real images listed and every file extracted (the same
// bytes as get gives, dates set), and a built disk with subdirectories through every command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/sparta_image_builder.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// These tests run korvel-cli on SpartaDOS disks and compare its commands with each other and with
// fixed text. Real images are listed as JSON, and each listed file is then read with get and
// compared with the copy extract wrote. A built disk with nested directories covers the other
// views, names, dates and error messages. The last tests damage a disk through the builder before
// it is written, and check that reading it ends with a message and a bounded amount of output.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CliSparta, RealImagesListAndExtractEveryFile) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder out;
    int files = 0;
    for (const auto& e : fs::directory_iterator(testdataDir() / "images")) {
        const std::string name = e.path().filename().string();
        // Only images with this prefix take part; the folder also holds disks of other kinds.
        if (name.rfind("atrcopy_sd_", 0) != 0) continue;
        const std::string image = e.path().string();
        const CliRun ls = runCli({"ls", image, "-R", "--json"});
        ASSERT_EQ(ls.status, 0) << name << ls.err;
        const fs::path dir = out.path() / name;
        const CliRun ex = runCli({"extract", image, dir.string()});
        ASSERT_EQ(ex.status, 0) << name << ex.err;
        for (const auto& entry : nlohmann::json::parse(ls.out)) {
            const std::string path = entry["path"];
            const CliRun get = runCli({"get", image, path});
            EXPECT_EQ(get.status, 0) << name << " " << path << get.err;
            EXPECT_EQ(get.out.size(), entry["size"].get<std::size_t>()) << name << " " << path;
            // The JSON path is used directly as a host path, which works only for files in the
            // main directory. In subdirectories the two differ: GAMES>BIG.DAT is extracted to
            // GAMES/BIG.DAT.
            EXPECT_EQ(slurp(dir / path), get.out) << name << " " << path;
            struct stat st {};
            ASSERT_EQ(stat((dir / path).c_str(), &st), 0);
            std::tm t{};
            const std::time_t m = st.st_mtime;
            // The disk stores a date without a time zone and extract applies it as local time, so
            // it has to be read back as local time too.
            localtime_r(&m, &t);
            EXPECT_EQ(t.tm_year + 1900, 2017) << path;
            EXPECT_EQ(entry["date"].get<std::string>().substr(0, 10), "2017-02-21");
            ++files;
        }
        EXPECT_EQ(runCli({"check", image}).status, 0) << name;
    }
    // The exact total catches entries that a listing silently leaves out. It changes whenever an
    // image with the prefix is added or removed.
    EXPECT_EQ(files, 271);
}

class CliSpartaDisk : public ::testing::Test {
protected:
    TempFolder folder;
    std::string image;

    // The tree is README.TXT and GAMES in the main directory, BIG.DAT and ARCADE in GAMES, and
    // RUN.COM in ARCADE. The deleted file must not appear in any listing or count. Tests compare
    // sizes and dates literally, so changing an entry here means changing their expected text.
    void SetUp() override {
        SpartaImageBuilder b(720, 256, "GAMEDISK");
        b.addFile("README", "TXT", std::string("Hello\x9bworld\x9b"));
        const int32_t games = b.addDirectory("GAMES");
        b.addDeleted("OLD", "TXT", std::vector<uint8_t>(40, 'x'));
        std::vector<uint8_t> big(40000);
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 3);
        b.addFile("BIG", "DAT", big, games);
        const int32_t arcade = b.addDirectory("ARCADE", games);
        // A complete load file: FF FF, the range $2000-$2001 and two data bytes, 8 bytes in all.
        // Its own date, 1 December 99, tells it apart from the entries with the builder's default.
        b.addFile("RUN", "COM",
                  std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x20, 0x01, 0x20, 0xA9, 0x00}, arcade,
                  {1, 12, 99, 23, 59, 58});
        image = b.writeAtr(folder.path(), "SD.ATR").string();
    }
};

TEST_F(CliSpartaDisk, ListsTreeAndInfo) {
    const CliRun ls = runCli({"ls", image});
    EXPECT_EQ(ls.status, 0) << ls.err;
    // Without --sort the entries come in the order they were added.
    EXPECT_EQ(ls.out,
              "README  .TXT       12  21-02-17 17:33:02\n"
              "GAMES      >    <DIR>  21-02-17 17:33:02\n");
    // The path is given in lower case and must still find GAMES>ARCADE.
    const CliRun deep = runCli({"ls", image, "games>arcade"});
    EXPECT_EQ(deep.out, "RUN     .COM        8  01-12-99 23:59:58\n");
    const CliRun rec = runCli({"ls", image, "-R", "--sort", "name"});
    EXPECT_EQ(rec.out,
              "GAMES      >    <DIR>  21-02-17 17:33:02\n"
              "README  .TXT       12  21-02-17 17:33:02\n"
              "\nGAMES:\n"
              "ARCADE     >    <DIR>  21-02-17 17:33:02\n"
              "BIG     .DAT    40000  21-02-17 17:33:02\n"
              "\nGAMES>ARCADE:\n"
              "RUN     .COM        8  01-12-99 23:59:58\n");
    const auto json =
        nlohmann::json::parse(runCli({"ls", image, "GAMES>ARCADE>RUN.COM", "--json"}).out);
    EXPECT_EQ(json[0]["path"], "GAMES>ARCADE>RUN.COM");
    EXPECT_EQ(json[0]["size"], 8);
    // The two-digit year 99 has to become 1999, while 17 in the other entries means 2017.
    EXPECT_EQ(json[0]["date"], "1999-12-01T23:59:58");
    const CliRun tree = runCli({"tree", image});
    EXPECT_EQ(tree.status, 0);
    EXPECT_NE(tree.out.find("  +- BIG.DAT"), std::string::npos) << tree.out;
    EXPECT_NE(tree.out.find("       +- RUN.COM"), std::string::npos) << tree.out;
    const CliRun info = runCli({"info", image, "--json"});
    const auto i = nlohmann::json::parse(info.out);
    EXPECT_EQ(i["volume"], "GAMEDISK");
    EXPECT_EQ(i["spartados"], true);
    EXPECT_EQ(i["free_sectors"], i["boot_free_count"]);
    // The main directory counts as the third directory, besides GAMES and ARCADE.
    EXPECT_EQ(runCli({"check", image}).out, "no problems found (3 files, 3 directories)\n");
}

TEST_F(CliSpartaDisk, FilesReadThroughEveryView) {
    EXPECT_EQ(runCli({"get", image, "GAMES>BIG.DAT"}).out.size(), 40000u);
    // The text view turns the Atari line end $9B into a newline, whereas get and extract leave the
    // bytes alone.
    EXPECT_EQ(runCli({"text", image, "README.TXT"}).out, "Hello\nworld\n");
    const CliRun seg = runCli({"segments", image, "GAMES>ARCADE>RUN.COM"});
    EXPECT_EQ(seg.status, 0) << seg.err;
    EXPECT_NE(seg.out.find("2000"), std::string::npos) << seg.out;
    EXPECT_EQ(runCli({"hex", image, "README.TXT"}).status, 0);
    EXPECT_EQ(runCli({"disasm", image, "GAMES>ARCADE>RUN.COM"}).status, 0);
    const CliRun missing = runCli({"get", image, "GAMES>OLD.TXT"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "No entry of that name: GAMES>OLD.TXT\n");
    // Naming a directory gives its own message, not the one for a missing entry.
    EXPECT_EQ(runCli({"get", image, "GAMES"}).err, "Is a directory, not a file: GAMES\n");
}

TEST_F(CliSpartaDisk, ExtractWritesTheTreeWithDates) {
    const fs::path out = folder.path() / "out";
    const CliRun ex = runCli({"extract", image, out.string()});
    EXPECT_EQ(ex.status, 0) << ex.err;
    EXPECT_EQ(slurp(out / "README.TXT"), "Hello\x9bworld\x9b");
    EXPECT_EQ(fs::file_size(out / "GAMES" / "BIG.DAT"), 40000u);
    EXPECT_FALSE(fs::exists(out / "OLD.TXT"));
    struct stat st {};
    ASSERT_EQ(stat((out / "GAMES" / "ARCADE" / "RUN.COM").c_str(), &st), 0);
    std::tm t{};
    const std::time_t m = st.st_mtime;
    localtime_r(&m, &t);
    EXPECT_EQ(t.tm_year + 1900, 1999);
    EXPECT_EQ(t.tm_mon + 1, 12);
    EXPECT_EQ(t.tm_hour, 23);
    // Nothing is replaced unasked.
    EXPECT_EQ(runCli({"extract", image, out.string()}).status, 1);
}

// Damaged SpartaDOS disks: a clear message and exit status 1, never a hang.
TEST(CliSpartaDamaged, EachDamageIsReported) {
    TempFolder folder;
    // The function gets the builder, the entry of FILE.DAT and the number of DIR, and changes the
    // disk before it is written. The lambdas capture nothing, which is what lets them convert to a
    // plain function pointer.
    struct Case {
        const char* what;
        void (*hurt)(SpartaImageBuilder&, const SpartaEntry&, int32_t);
        std::vector<std::string> args;  // after the image
        std::string err;                // a part of stderr or stdout
    };
    const Case cases[] = {
        {"looping map chain",
         [](SpartaImageBuilder& b, const SpartaEntry& f, int32_t) {
             // The first two bytes of a map sector link to the next one, low byte first, so this
             // sector now follows itself. The length must grow as well: 200 bytes are found
             // through the first map sector, and get would finish without ever following the link.
             const int32_t m = b.maps(f)[0];
             b.poke(m, 0, {uint8_t(m & 0xFF), uint8_t(m >> 8)});
             b.setLength(f, 200000);
         },
         {"get", "FILE.DAT"},
         "Sector chain broken, file incomplete"},
        {"looping map chain (check)",
         [](SpartaImageBuilder& b, const SpartaEntry& f, int32_t) {
             // The length stays at 200 here, so check has to follow the chain beyond what the file
             // needs.
             const int32_t m = b.maps(f)[0];
             b.poke(m, 0, {uint8_t(m & 0xFF), uint8_t(m >> 8)});
         },
         {"check"},
         "FILE.DAT: chain loops back to sector"},
        {"directory holding itself",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t d) {
             // The new entry in DIR uses DIR's own sector map, so opening SELF leads back to DIR.
             b.addRawEntry(d, 0x28, b.directoryMap(d), 46, "SELF");
         },
         {"ls", "-R"},
         "Directory already listed, skipped: DIR>SELF"},
        {"length beyond the map",
         [](SpartaImageBuilder& b, const SpartaEntry& f, int32_t) { b.setLength(f, 5000); },
         {"check"},
         "FILE.DAT: the length needs 40 data sectors, the sector map holds 2"},
        {"bitmap outside",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t) {
             // 00 30 is $3000 with the low byte first, or 12288, far beyond the 720 sectors.
             b.poke(1, 16, {0x00, 0x30});
         },
         {"check"},
         "bitmap sector 12288 lies outside the disk"},
        {"main directory outside",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t) {
             b.poke(1, 9, {0x00, 0x30});
         },
         {"ls"},
         "SpartaDOS disk: the main directory lies outside the disk"},
        {"wrong sector size",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t) { b.poke(1, 31, {0}); },
         {"extract", "OUT"},
         "SpartaDOS disk: the sector size in the boot sector does not match"},
    };
    for (const Case& c : cases) {
        SpartaImageBuilder b(720, 128);
        const int32_t dir = b.addDirectory("DIR");
        // 200 bytes fill two sectors of 128, the 2 in the message about the length. The 5000 bytes
        // claimed there would need 40, since 39 hold only 4992.
        const SpartaEntry file = b.addFile("FILE", "DAT", std::vector<uint8_t>(200, 1));
        c.hurt(b, file, dir);
        const std::string image = b.writeAtr(folder.path(), "D.ATR").string();
        std::vector<std::string> args = {c.args[0], image};
        // The image goes between the command and its other arguments. OUT is replaced here because
        // the folder's path is known only at run time.
        for (std::size_t i = 1; i < c.args.size(); ++i)
            args.push_back(c.args[i] == "OUT" ? (folder.path() / "out").string() : c.args[i]);
        const CliRun r = runCli(args);
        // ls -R skips the repeated directory and still succeeds; every other case ends with 1.
        EXPECT_EQ(r.status, c.args[0] == "ls" && c.args.size() > 1 ? 0 : 1) << c.what;
        EXPECT_NE((r.err + r.out).find(c.err), std::string::npos) << c.what << "\n"
                                                                  << r.err << r.out;
    }
    // The one extract case must be refused before it creates its target folder.
    EXPECT_FALSE(fs::exists(folder.path() / "out"));
}

// Hundreds of entries claiming 16 MB each of one chain: extract writes within its bound and
// lists a bounded number of lines; check lists each kind a bounded number of times.
TEST(CliSpartaDamaged, ManyEntriesOnOneLongChainStayBounded) {
    TempFolder folder;
    SpartaImageBuilder b(720, 128);
    const SpartaEntry file = b.addFile("FILE", "DAT", std::vector<uint8_t>(300, 1));
    const int32_t map = b.maps(file)[0];
    // All 400 entries share the map of FILE.DAT and claim 16,777,215 bytes each. Trusting the
    // lengths would write more than 6 GB.
    for (int i = 0; i < 400; ++i)
        b.addRawEntry(0, 0x08, map, 0xFFFFFF, "E" + std::to_string(i) + "     DAT");
    const std::string image = b.writeAtr(folder.path(), "MANY.ATR").string();
    const CliRun ex = runCli({"extract", image, (folder.path() / "out").string()});
    EXPECT_EQ(ex.status, 1);
    const auto lines = std::count(ex.out.begin(), ex.out.end(), '\n');
    // There are 401 files, so fewer than 300 lines means the output was cut off.
    EXPECT_LT(lines, 300) << ex.out.substr(0, 400);
    EXPECT_NE(ex.out.find("limit"), std::string::npos) << ex.out.substr(ex.out.size() - 300);
    uint64_t written = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder.path() / "out"))
        if (e.is_regular_file()) written += e.file_size();
    // 92160 is 720 * 128, the size of the disk. Four times that plus 1 MiB is 1,417,216 bytes, the
    // most that may be written; the final 1 makes the strict comparison include it.
    EXPECT_LT(written, uint64_t{4} * 92160 + (1u << 20) + 1);
    const CliRun check = runCli({"check", image});
    EXPECT_EQ(check.status, 1);
    EXPECT_LT(std::count(check.out.begin(), check.out.end(), '\n'), 600);
}

}  // namespace
}  // namespace korvel::test

// Every view of korvel-cli on every image of the damaged-disk corpus (tests/data/damaged, see
// its README.md): the exit status and message the table gives, no sanitizer report, no hang
// (each run is killed after a second of processor time), nothing written beside the images,
// the images unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/texts/cli_texts.h"
#include "lang/text_tables.h"
#include "support/disk_image_builder.h"
#include "timed_run.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto TIME_LIMIT = 1000ms;

fs::path corpusDir() {
    return fs::path(KORVEL_SOURCE_DIR) / "tests" / "data" / "damaged";
}

// The messages a run may have to show, each with its text in the English tables.
enum class Msg {
    None,
    Corrupt,
    UnknownFormat,
    NoFiles,
    NotFound,
    BadStart,
    ChainCut,
    TextCut,
    AlreadyListed,
    SectorOutside,
    NotLoad,
    NotBasic
};

std::string textOf(Msg m) {
    auto row = [](const auto& table, int n) { return std::string(table[n - 1].en); };
    switch (m) {
        case Msg::None:
            return "";
        case Msg::Corrupt:
            return row(lang::ERRMSG_ROWS, 1);
        case Msg::UnknownFormat:
            return row(lang::ERRMSG_ROWS, 2);
        case Msg::NoFiles:
            return row(lang::H_MSG_ROWS, 2);
        case Msg::NotFound:
            return row(cli::CLI_MSG_ROWS, cli::CLI_NOT_FOUND);
        case Msg::BadStart:
            return row(cli::CLI_MSG_ROWS, cli::CLI_BAD_START);
        case Msg::ChainCut:
            return row(cli::CLI_MSG_ROWS, cli::CLI_CHAIN_CUT);
        case Msg::TextCut:
            return row(cli::CLI_MSG_ROWS, cli::CLI_TEXT_CUT);
        case Msg::AlreadyListed:
            return row(cli::CLI_MSG_ROWS, cli::CLI_ALREADY_LISTED);
        case Msg::SectorOutside:
            return row(cli::CLI_MSG_ROWS, cli::CLI_SECTOR_OUTSIDE);
        case Msg::NotLoad:
            return row(lang::T_MSG_ROWS, 3);
        case Msg::NotBasic:
            return "Kein ATARI-Basic!";  // the BASIC listing's own text, German in both languages
    }
    return "";
}

struct Expect {
    int status;
    Msg msg;
};

constexpr Expect OK{0, Msg::None};
constexpr Expect NOT_LOAD{1, Msg::NotLoad};
constexpr Expect NOT_BASIC{1, Msg::NotBasic};
constexpr Expect CHAIN_CUT{1, Msg::ChainCut};
constexpr Expect TEXT_CUT{0, Msg::TextCut};

// The file views, in the order of a row's expectations.
constexpr std::array<const char*, 7> FILE_VIEWS = {"get",    "text",  "hex",   "segments",
                                                   "disasm", "basic", "render"};
using Views = std::array<Expect, 7>;

constexpr Views TEXT_FILE = {OK, OK, OK, NOT_LOAD, OK, NOT_BASIC, OK};
constexpr Views LOAD_FILE = {OK, OK, OK, OK, OK, NOT_BASIC, OK};
constexpr Views BASIC_FILE = {OK, OK, OK, NOT_LOAD, OK, OK, OK};
constexpr Views all(Expect e) {
    return {e, e, e, e, e, e, e};
}

struct FileRow {
    std::string path;
    Views views;
};

struct Note {
    Msg msg;
    std::string subject;
};

struct ImageCase {
    std::string file;
    Expect open;                      // what every command meets; OK for an image that opens
    int32_t sectors = 0;              // SEK_MAX of an image that opens
    std::vector<FileRow> files = {};  // the files `ls -R` lists, in its order
    std::vector<Note> notes = {};     // what `ls -R` notes on the way
};

// The case's image name in test listings.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.file;
}

const FileRow README = {"README.TXT", TEXT_FILE};
const FileRow GAME = {"GAME.COM", LOAD_FILE};
constexpr Expect CORRUPT{1, Msg::Corrupt};
constexpr Expect FOREIGN{1, Msg::UnknownFormat};

const std::vector<ImageCase> CORPUS = {
    // Cut before the VTOC: the sectors the file holds, no file system to list.
    {"truncated_mid_sector.atr", OK, 200},
    {"truncated_header_only.atr", CORRUPT},
    {"truncated_in_header.atr", CORRUPT},
    {"paragraphs_too_many.atr", OK, 720, {README, GAME}},
    {"paragraphs_doubled.atr", OK, 720, {README, GAME}},
    {"paragraphs_too_few.atr",
     OK,
     400,
     {README, GAME, {"ACROSS.DAT", {CHAIN_CUT, OK, OK, NOT_LOAD, OK, NOT_BASIC, OK}}}},
    {"sector_size_0.atr", CORRUPT},
    {"sector_size_512.atr", OK, 180},
    {"odd_size.xfd", OK, 720, {README, GAME}},  // bytes appended to a 720-sector XFD
    {"empty.atr", FOREIGN},
    {"foreign_png.atr", FOREIGN},
    {"entry_start_outside.atr",
     OK,
     720,
     {README, GAME, {"ZERO.DAT", all({1, Msg::BadStart})}, {"FAR.DAT", all({1, Msg::BadStart})}},
     {{Msg::BadStart, "NOWHERE"}, {Msg::BadStart, "NULL"}}},
    {"subdir_parent.atr",
     OK,
     720,
     {README, GAME, {"GAMES>PACMAN.COM", LOAD_FILE}},
     {{Msg::AlreadyListed, "GAMES>UP"}}},
    {"subdir_self.atr",
     OK,
     720,
     {README, GAME, {"GAMES>PACMAN.COM", LOAD_FILE}},
     {{Msg::AlreadyListed, "SELF"}, {Msg::AlreadyListed, "GAMES>HERE"}}},
    {"chain_loops.atr",
     OK,
     720,
     {README,
      GAME,
      {"SELF.TXT", {CHAIN_CUT, TEXT_CUT, OK, NOT_LOAD, OK, NOT_BASIC, OK}},
      {"RING.COM", {CHAIN_CUT, TEXT_CUT, OK, OK, OK, NOT_BASIC, OK}}}},
    {"bytecount_over_125.atr", OK, 720, {README, GAME, {"BIG.TXT", TEXT_FILE}}},
    {"bytecount_zero.atr",
     OK,
     720,
     {README, GAME, {"HOLE.TXT", TEXT_FILE}, {"ONE.DAT", TEXT_FILE}}},
    {"basic_cut.atr",
     OK,
     720,
     {{"GOOD.BAS", BASIC_FILE},
      {"CUTLINE.BAS", BASIC_FILE},
      {"LONGLINE.BAS", BASIC_FILE},
      {"CUTVARS.BAS", TEXT_FILE},
      {"HEADER.BAS", TEXT_FILE}}},
    {"koala_cut.atr",
     OK,
     720,
     {{"CUTRUN.PIC", TEXT_FILE}, {"CUTLONG.PIC", TEXT_FILE}, {"CUTLIT.PIC", TEXT_FILE}}},
    {"segments_bad.atr", OK, 720, {{"BACK.COM", LOAD_FILE}, {"PASTEND.COM", LOAD_FILE}}},
    {"sparta_map_loop.atr",
     OK,
     720,
     {README, GAME, {"RING.DAT", {CHAIN_CUT, OK, OK, NOT_LOAD, OK, NOT_BASIC, OK}}}},
    {"sparta_dir_self.atr",
     OK,
     720,
     {README, GAME, {"GAMES>PACMAN.COM", LOAD_FILE}},
     {{Msg::AlreadyListed, "GAMES>SELF"}}},
    {"sparta_length_far.atr",
     OK,
     720,
     {README,
      GAME,
      {"LONG.DAT", {CHAIN_CUT, OK, OK, NOT_LOAD, OK, NOT_BASIC, OK}},
      {"FAR.DAT", {CHAIN_CUT, OK, OK, NOT_LOAD, OK, NOT_BASIC, OK}}}},
    {"sparta_bitmap_outside.atr", OK, 720, {README, GAME}},
};

// The commands the table covers; --help may list more.
const std::set<std::string> KNOWN_COMMANDS = {"info",   "pcls",   "ls",   "get",
                                              "text",   "render", "hex",  "segments",
                                              "disasm", "basic",  "tree", "sector"};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string joined(const std::vector<std::string>& args) {
    std::string s = "korvel-cli";
    for (const std::string& a : args) s += " " + a;
    return s;
}

// The image under test, copied into a folder of its own; korvel-cli runs in another, empty
// folder, which must stay empty.
class DamagedCorpus : public ::testing::TestWithParam<ImageCase> {
protected:
    TempFolder images;
    TempFolder cwd;
    std::string image;

    void SetUp() override {
        const fs::path original = corpusDir() / GetParam().file;
        ASSERT_TRUE(fs::exists(original)) << original;
        image = (images.path() / GetParam().file).string();
        fs::copy_file(original, image);
    }

    void TearDown() override {
        EXPECT_EQ(slurp(image), slurp(corpusDir() / GetParam().file)) << "the image was changed";
    }

    // Runs korvel-cli and checks what every run must meet, then status and message.
    TimedRun run(const std::vector<std::string>& args, Expect expect) {
        const TimedRun r = runCliTimed(args, cwd.str(), TIME_LIMIT);
        const std::string what = joined(args);
        EXPECT_FALSE(r.timedOut) << what << ": no end within the time limit";
        EXPECT_FALSE(sanitizerReport(r.err)) << what << ":\n" << r.err;
        EXPECT_EQ(r.status, expect.status) << what << ":\n" << r.err;
        if (expect.msg != Msg::None) {
            EXPECT_NE(r.err.find(textOf(expect.msg)), std::string::npos)
                << what << ": expected \"" << textOf(expect.msg) << "\", got:\n"
                << r.err;
        }
        EXPECT_TRUE(fs::is_empty(cwd.path())) << what << " wrote into its current folder";
        return r;
    }

    void runFileViews(const std::string& path, const Views& views) {
        for (std::size_t v = 0; v < FILE_VIEWS.size(); ++v)
            run({FILE_VIEWS[v], image, path}, views[v]);
    }
};

TEST_P(DamagedCorpus, EveryViewEndsWithTheExpectedStatusAndMessage) {
    const ImageCase& c = GetParam();
    if (c.open.status != 0) {
        for (const auto& args : std::vector<std::vector<std::string>>{{"info", image},
                                                                      {"ls", image},
                                                                      {"ls", image, "--json", "-R"},
                                                                      {"tree", image},
                                                                      {"sector", image, "1"}})
            run(args, c.open);
        runFileViews("README.TXT", all(c.open));
        return;
    }
    const TimedRun info = run({"info", image}, OK);
    EXPECT_NE(info.out.find("sectors: " + std::to_string(c.sectors) + "\n"), std::string::npos)
        << info.out;
    run({"ls", image}, {0, c.files.empty() ? Msg::NoFiles : Msg::None});
    run({"tree", image}, OK);
    run({"sector", image, "1"}, OK);
    run({"sector", image, std::to_string(c.sectors)}, OK);
    run({"sector", image, std::to_string(c.sectors + 1)}, {1, Msg::SectorOutside});

    const TimedRun listing = run({"ls", image, "--json", "-R"}, OK);
    const auto entries = nlohmann::json::parse(listing.out, nullptr, false);
    ASSERT_TRUE(entries.is_array()) << listing.out;
    std::vector<std::string> listed;
    for (const auto& entry : entries)
        if (entry.value("kind", "") != "directory") listed.push_back(entry.value("path", ""));
    std::vector<std::string> expected;
    for (const FileRow& f : c.files) expected.push_back(f.path);
    EXPECT_EQ(listed, expected);
    for (const Note& n : c.notes)
        EXPECT_NE(listing.err.find(textOf(n.msg) + ": " + n.subject + "\n"), std::string::npos)
            << listing.err;

    for (const FileRow& f : c.files) runFileViews(f.path, f.views);
    runFileViews("NO>SUCH.FIL", all({1, Msg::NotFound}));
}

// Commands added after this table was written get the image alone and must at least end
// cleanly: no crash, no hang, no sanitizer report.
TEST_P(DamagedCorpus, OtherCommandsEndCleanly) {
    const TimedRun help = runCliTimed({"--help"}, cwd.str(), TIME_LIMIT);
    const std::size_t at = help.out.find("Subcommands:");
    ASSERT_TRUE(help.status == 0 && at != std::string::npos) << help.out;
    std::istringstream lines(help.out.substr(at));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command;
        if (line.rfind("  ", 0) != 0 || !(words >> command) || KNOWN_COMMANDS.count(command))
            continue;
        TempFolder scratch;
        const TimedRun r = runCliTimed({command, image}, scratch.str(), TIME_LIMIT);
        EXPECT_FALSE(r.timedOut) << command << ": no end within the time limit";
        EXPECT_FALSE(sanitizerReport(r.err)) << command << ":\n" << r.err;
        EXPECT_LT(r.status, 3) << command << ":\n" << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedCorpus, ::testing::ValuesIn(CORPUS), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// What korvel-cli salvages from damaged files, where the bytes show the decision.
TEST(DamagedCorpusContents, SalvagedBytesAndLines) {
    std::string across;
    for (char first : {'A', 'B', 'C'})
        for (int i = 0; i < 125; ++i) across += static_cast<char>(first + i);
    struct Case {
        std::string image;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        // A count above 125 is cut to the sector's 125 data bytes.
        {"bytecount_over_125.atr", {"get", "BIG.TXT"}, std::string(375, 'b')},
        // A count of 0 still gives one byte inside a chain; a file of one such sector is the
        // empty file DOS writes.
        {"bytecount_zero.atr", {"get", "HOLE.TXT"}, std::string(251, 'h')},
        {"bytecount_zero.atr", {"get", "ONE.DAT"}, ""},
        // A loop is read once.
        {"chain_loops.atr", {"get", "SELF.TXT"}, std::string(125, 'x')},
        // The chain leaves the disk the header describes after three sectors.
        {"paragraphs_too_few.atr", {"get", "ACROSS.DAT"}, across},
        // A number constant cut by the end of the file is not shown as 0.
        {"basic_cut.atr", {"basic", "CUTLINE.BAS"}, "10 A=\n"},
        // The parse stops at a segment that ends before it starts.
        {"segments_bad.atr",
         {"segments", "BACK.COM"},
         "Byte#   Start  Ende    L\xC3\xA4nge\n    6 - $3000  $3001       2\n"},
    };
    TempFolder cwd;
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.args[0], (corpusDir() / c.image).string()};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const TimedRun r = runCliTimed(args, cwd.str(), TIME_LIMIT);
        EXPECT_FALSE(sanitizerReport(r.err)) << r.err;
        EXPECT_EQ(r.out, c.out) << joined(args);
    }
}

// The PC list of the corpus folder names every image, whatever its damage.
TEST(DamagedCorpusContents, PcListShowsEveryImage) {
    TempFolder cwd;
    const TimedRun r = runCliTimed({"pcls", corpusDir().string()}, cwd.str(), TIME_LIMIT);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(sanitizerReport(r.err)) << r.err;
    for (const ImageCase& c : CORPUS) EXPECT_NE(r.out.find(c.file), std::string::npos) << c.file;
}

}  // namespace
}  // namespace korvel::test

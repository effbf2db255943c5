// korvel-cli check, and info/ls/check/extract over several images and whole folders.
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// The tests run check, info, ls and extract over one image, several images and whole folder trees,
// and compare exit status, text and JSON. healthy and refused write the good and the unreadable
// inputs below the temporary folder and return their paths, which go straight into the runCli
// arguments. Status 0 means that nothing was wrong, 1 that there were findings or an input failed,
// and 2 that arguments were missing.
class CliCollection : public CliTest {
protected:
    // The sample disk with its VTOC bitmap, so the check finds it healthy.
    std::string healthy(const fs::path& dir, const std::string& name) const {
        DiskImageBuilder b = sampleDisk();
        // The bitmap is written once the files are on the disk and before the image is saved.
        b.writeBitmap();
        // This does nothing for a folder that exists, so the test folder itself can be passed as
        // well.
        fs::create_directories(dir);
        return b.writeAtr(dir, name).string();
    }
    // The extension says image but the content does not, so the refusal has to come from reading
    // the file.
    std::string refused(const std::string& name) const {
        const fs::path p = folder.path() / name;
        std::ofstream(p) << "not a disk image";
        return p.string();
    }
};

TEST_F(CliCollection, CheckIsQuietAndZeroOnAHealthyDisk) {
    const CliRun r = runCli({"check", healthy(folder.path(), "H.ATR")});
    EXPECT_EQ(r.status, 0) << r.out;
    // The files are AUTORUN.SYS, GAME.COM, PACMAN.COM and README.TXT; the directories are the main
    // one, GAMES and ARCADE.
    EXPECT_EQ(r.out, "no problems found (4 files, 3 directories)\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliCollection, CheckReportsFindingsAsLinesOrData) {
    DiskImageBuilder b = sampleDisk();
    // The bitmap is written before the damage, so it describes the disk as it was.
    b.writeBitmap();
    b.setLink(6, 4, 125, 0);                        // AUTORUN.SYS loops back to its start
    b.setEntry(361, 3, 0x42, 2, 7, "TWIN    COM");  // shares GAME.COM's sector
    const std::string image = b.writeAtr(folder.path(), "D.ATR").string();

    const CliRun text = runCli({"check", image});
    EXPECT_EQ(text.status, 1);
    // The loop runs through sectors 4, 5 and 6 and back to 4, hence 3 sectors. The one false entry
    // gives two findings: it claims 2 sectors from sector 7 on, but the chain there is a single
    // sector that GAME.COM already holds.
    EXPECT_EQ(text.out,
              "AUTORUN.SYS: chain loops back to sector 4 after 3 sectors\n"
              "TWIN.COM: 1 sector also held by GAME.COM: 7\n"
              "TWIN.COM: chain ends after 1 sector, the directory says 2\n");

    const CliRun json = runCli({"check", image, "--json"});
    EXPECT_EQ(json.status, 1);
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["healthy"], false);
    ASSERT_EQ(j["findings"].size(), 3u);
    // The whole object is compared, so a missing or additional field fails as well. The findings
    // keep the order of the text lines.
    EXPECT_EQ(j["findings"][1], nlohmann::json::parse(R"({"kind":"cross_link","path":"TWIN.COM",
        "message":"TWIN.COM: 1 sector also held by GAME.COM: 7","sectors":[7],
        "other":"GAME.COM"})"));
    // expected is the count in the directory entry, actual the length of the chain.
    EXPECT_EQ(j["findings"][2]["expected"], 2);
    EXPECT_EQ(j["findings"][2]["actual"], 1);
}

// Every batch command goes on past a refused image, names it on stderr and fails at the end.
TEST_F(CliCollection, BatchGoesOnPastARefusedImage) {
    const std::string a = healthy(folder.path(), "A.ATR");
    const std::string bad = refused("BAD.ATR");
    const std::string c = healthy(folder.path(), "C.ATR");
    const std::string out = (folder.path() / "out").string();
    // The refused image stands in the middle, so output for the third one proves that the run went
    // on. For extract the last argument is the target folder.
    const std::vector<std::vector<std::string>> commands = {
        {"info", a, bad, c}, {"ls", a, bad, c}, {"check", a, bad, c}, {"extract", a, bad, c, out}};
    for (const auto& args : commands) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        // Position 0 means that the output starts with the first image's heading. The next check
        // wants a blank line before the third one's.
        EXPECT_EQ(r.out.find(a + ":\n"), 0u) << args[0] << r.out;
        EXPECT_NE(r.out.find("\n\n" + c + ":\n"), std::string::npos) << args[0] << r.out;
        EXPECT_EQ(r.err.find(bad + ": "), 0u) << args[0] << r.err;

        std::vector<std::string> withJson = args;
        // The option goes in right after the command name, so it is accepted before the images
        // too.
        withJson.insert(withJson.begin() + 1, "--json");
        const auto j = nlohmann::json::parse(runCli(withJson).out);
        // A refused image keeps its place in the array and carries "error", so the elements line
        // up with the arguments.
        ASSERT_EQ(j.size(), 3u) << args[0];
        EXPECT_EQ(j[0]["image"], a);
        EXPECT_EQ(j[1]["image"], bad);
        EXPECT_FALSE(j[1]["error"].get<std::string>().empty()) << args[0];
        // For extract this is the second run into the same folder. Files already there do not give
        // the image itself an "error".
        EXPECT_FALSE(j[2].contains("error")) << args[0];
    }
    // Each image of a batch gets its own folder, named after it.
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "out" / "A" / "GAMES" / "PACMAN.COM"));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "out" / "C" / "AUTORUN.SYS"));
    // A refused image must not leave an empty folder behind.
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "BAD"));
}

TEST_F(CliCollection, RecursiveRunsOverEveryImageBelowAFolder) {
    const fs::path col = folder.path() / "collection";
    const std::string a = healthy(col, "a.atr");
    const std::string sub = healthy(col, "sub.ATR");  // its folder meets the subfolder "sub"
    const std::string b = healthy(col / "sub", "b.atr");
    DiskImageBuilder xfd(720, 128);
    xfd.addFile("X", "", sampleBytes(5, 1));
    xfd.writeBitmap();
    fs::create_directories(col / "sub" / "deeper");
    const std::string c = xfd.writeXfd(col / "sub" / "deeper", "c.XFD").string();
    // This file must be passed over silently: the check still exits with 0 and lists four images.
    std::ofstream(col / "notes.txt") << "not an image";

    const CliRun check = runCli({"check", "--recursive", col.string()});
    EXPECT_EQ(check.status, 0) << check.err;
    std::vector<std::string> headers;
    for (const std::string& path : {a, b, c, sub})
        if (check.out.find(path + ":\n") != std::string::npos) headers.push_back(path);
    EXPECT_EQ(headers.size(), 4u) << check.out;
    // The order is that of the path strings: "sub.ATR" comes before "sub/b.atr" because "." sorts
    // before "/". Comparing folder by folder would put "sub" first and turn the two around.
    EXPECT_LT(check.out.find(sub + ":"), check.out.find(b + ":"));  // sorted by path

    const fs::path out = folder.path() / "out";
    const CliRun ex = runCli({"extract", "--recursive", col.string(), out.string()});
    EXPECT_EQ(ex.status, 0) << ex.err;
    EXPECT_TRUE(fs::is_regular_file(out / "a" / "AUTORUN.SYS"));
    // The target mirrors the folders of the collection, and each image becomes a folder named
    // without its extension.
    EXPECT_TRUE(fs::is_regular_file(out / "sub" / "b" / "GAMES" / "ARCADE" / "README.TXT"));
    EXPECT_TRUE(fs::is_regular_file(out / "sub" / "deeper" / "c" / "X"));
    // The image sub.ATR would need the folder "sub", which the mirrored subfolder already has, so
    // the image gives way and gets "~2".
    EXPECT_TRUE(fs::is_regular_file(out / "sub~2" / "GAME.COM"));

    const auto ls =
        nlohmann::json::parse(runCli({"ls", "--recursive", col.string(), "--json"}).out);
    ASSERT_EQ(ls.size(), 4u);
    // a.atr sorts first. Its six entries are the four files plus GAMES and ARCADE; the main
    // directory is not an entry itself.
    EXPECT_EQ(ls[0]["entries"].size(), 6u);  // every subdirectory listed as well
}

TEST_F(CliCollection, LsKeepsItsSingleImageForms) {
    const std::string image = writeSample();
    const CliRun games = runCli({"ls", image, "GAMES"});
    // A single image is listed without the "image:" heading that the form with several images
    // prints.
    EXPECT_EQ(games.out, "PACMAN  .COM    2  $0010\nARCADE     >    8  $0012\n");
    const CliRun both = runCli({"ls", "-R", image});
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_NE(both.out.find("GAMES>ARCADE:\nREADME  .TXT"), std::string::npos);
    // With several images, a trailing Atari path applies to each.
    const std::string other = writeSample("OTHER.ATR");
    const CliRun two = runCli({"ls", image, other, "GAMES>ARCADE"});
    EXPECT_EQ(two.out,
              image + ":\nREADME  .TXT    1  $001A\n\n" + other + ":\nREADME  .TXT    1  $001A\n");
}

TEST_F(CliCollection, MissingImagesOrFolderAreUsageErrors) {
    EXPECT_EQ(runCli({"check"}).status, 2);
    EXPECT_EQ(runCli({"info"}).status, 2);
    // An image alone is not enough for extract, which needs a target folder as well.
    EXPECT_EQ(runCli({"extract", writeSample()}).status, 2);
    const CliRun r = runCli({"check", "--recursive", (folder.path() / "nowhere").string()});
    // The arguments are complete here and only the folder is missing, so the status is 1 and not
    // 2, and the message names the folder.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test

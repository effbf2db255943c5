// korvel-cli's error paths: messages in both languages, exit status 1 for errors and 2 for
// usage errors, damaged disks, and no working copy left behind.
#include <filesystem>

#include "cli_fixture.h"

namespace korvel::test {
namespace {

// Only the status, an empty stdout and some text on stderr are checked here, not the wording. The
// cases cover no command, an unknown one, missing arguments and option values out of range; 256 is
// the first number that no longer fits the byte --eol stands for.
TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::string image = writeSample();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"ls"},
        {"get", image},
        {"ls", image, "--sort", "size"},
        {"ls", image, "--lang", "fr"},
        {"text", image, "README.TXT", "--eol", "256"},
        {"text", image, "README.TXT", "--eol", "x"},
    };
    for (const auto& args : cases) {
        const CliRun r = runCli(args);
        // The first case has no arguments at all, so args[0] must not be read for its label.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    // Help that is asked for is no usage error, even for ls without the image it otherwise needs.
    EXPECT_EQ(runCli({"--help"}).status, 0);
    EXPECT_EQ(runCli({"ls", "--help"}).status, 0);
}

TEST_F(CliTest, ImageErrorsShowTheMessagesInTheChosenLanguage) {
    writeBytes(folder.path(), "BAD.XFD", std::vector<uint8_t>(100, 0));  // not one sector
    // The size is that of a good 720-sector ATR, 16 + 720 * 128 = 92176, but the header is all
    // zeros, so the size alone must not get the file accepted.
    writeBytes(folder.path(), "BAD.ATR", std::vector<uint8_t>(92176, 0));
    // A SpartaDOS mark alone: the boot sector's sector size (0, meaning 256) is not the image's.
    DiskImageBuilder sparta(720, 128);
    sparta.markSparta();
    const std::string sp = sparta.writeAtr(folder.path(), "SP.ATR").string();
    struct Case {
        std::string image;
        std::string en, de;
    };
    // The two I/O errors carry the system's text and number and read the same in both languages;
    // the other messages are translated.
    const Case cases[] = {
        {(folder.path() / "BAD.XFD").string(), "Corrupt image file\n", "Image-File beschaedigt\n"},
        {(folder.path() / "BAD.ATR").string(), "unknown size\n", "unbekanntes Format\n"},
        {(folder.path() / "MISSING.ATR").string(), "No such file or directory (I/O-Error #2)\n",
         "No such file or directory (I/O-Error #2)\n"},
        {folder.str(), "Is a directory (I/O-Error #21)\n", "Is a directory (I/O-Error #21)\n"},
        {sp, "SpartaDOS disk: the sector size in the boot sector does not match the image\n",
         "SpartaDOS-Disk: Sektorgröße im Bootsektor passt nicht zum Image\n"},
    };
    for (const Case& c : cases) {
        for (const char* cmd : {"ls", "get"}) {
            std::vector<std::string> args = {cmd, c.image};
            // Without a file name get would end as a usage error with status 2 before it reached
            // the image.
            if (std::string(cmd) == "get") args.push_back("X.COM");
            const CliRun en = runCli(args);
            EXPECT_EQ(en.status, 1) << c.image;
            EXPECT_EQ(en.err, c.image + ": " + c.en);  // each message names the image
            EXPECT_EQ(en.out, "");
            // The same arguments run again with the language behind them, so the two runs differ
            // in nothing else.
            args.insert(args.end(), {"--lang", "de"});
            EXPECT_EQ(runCli(args).err, c.image + ": " + c.de);
        }
    }
    // The language can also come before the command.
    EXPECT_EQ(runCli({"--lang", "de", "ls", cases[0].image}).err,
              cases[0].image + ": " + cases[0].de);
}

TEST_F(CliTest, AtaripathErrorsNameThePath) {
    const std::string image = writeSample();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // GAME.COM>X goes through a file as if it were a directory, and the message gives the whole
    // path. An empty path means the root directory, so that message has no name to add.
    const Case cases[] = {
        {{"get", image, "NOPE.COM"}, "No entry of that name: NOPE.COM\n"},
        {{"ls", image, "GAMES>NOPE"}, "No entry of that name: GAMES>NOPE\n"},
        {{"get", image, "GAME.COM>X"}, "Is not a directory: GAME.COM>X\n"},
        {{"get", image, ""}, "Is a directory, not a file\n"},
        {{"text", image, "NOPE.TXT", "--lang", "de"}, "Kein Eintrag dieses Namens: NOPE.TXT\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        // Every case must keep its Ataripath at index 2, since the failure labels read it there.
        EXPECT_EQ(r.status, 1) << c.args[2];
        EXPECT_EQ(r.err, c.err) << c.args[2];
    }
}

TEST_F(CliTest, StartSectorOutsideTheDiskIsRefused) {
    DiskImageBuilder b(720, 128);
    // The entries are written straight into the root directory at sector 361, with no file behind
    // them. Start 900 lies beyond the 720 sectors of the disk, and 0 is no sector, as they count
    // from 1. Opening must fail on both, while ls prints the number as stored: 900 is $0384.
    b.setEntry(361, 0, 0x42, 3, 900, "WILD    COM");
    b.setEntry(361, 1, 0x42, 3, 0, "ZERO    COM");
    const std::string image = b.writeAtr(folder.path(), "W.ATR").string();
    for (const char* name : {"WILD.COM", "ZERO.COM"}) {
        const CliRun r = runCli({"get", image, name});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, std::string("Start sector lies outside the disk: ") + name + "\n");
    }
    // Listing shows them like the window does.
    EXPECT_EQ(runCli({"ls", image}).out, "WILD    .COM    3  $0384\nZERO    .COM    3  $0000\n");
}

TEST_F(CliTest, RecursiveListingSurvivesLoopsAndDeepTrees) {
    DiskImageBuilder b(720, 128);
    int32_t dir = 361;
    // Each directory becomes the parent of the next, giving D0 to D16. The listing goes down to
    // D14, 15 names deep, and refuses D15 as the 16th, so D16 is never reached.
    for (int level = 0; level < 17; ++level) dir = b.addDirectory("D" + std::to_string(level), dir);
    // Slot 1 is used because D0 already holds slot 0 of the root.
    b.setEntry(361, 1, 0x10, 8, 361, "SELF");  // a subdirectory that is the root again
    const std::string image = b.writeAtr(folder.path(), "D.ATR").string();
    const CliRun r = runCli({"ls", image, "-R"});
    // The loop and the depth limit are notices on stderr; the rest of the tree is still listed and
    // the run succeeds.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("Directory already listed, skipped: SELF\n"), std::string::npos);
    EXPECT_NE(r.err.find("Too many directory levels, not listed: "
                         "D0>D1>D2>D3>D4>D5>D6>D7>D8>D9>D10>D11>D12>D13>D14>D15\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\nD0>D1>D2>D3>D4>D5>D6>D7>D8>D9>D10>D11>D12>D13>D14:\n"),
              std::string::npos);
    // The same limit holds for a path given by hand: 16 names are refused, here as an error
    // because nothing else is left to list.
    const CliRun deep =
        runCli({"ls", image, "D0/D1/D2/D3/D4/D5/D6/D7/D8/D9/D10/D11/D12/D13/D14/D15"});
    EXPECT_EQ(deep.status, 1);
}

// The image lies in the fixture's folder, so anything found in these two folders comes from the
// run itself. The last case names an image that doesn't exist, so a failing run has to leave them
// empty as well.
TEST_F(CliTest, NoWorkingCopyIsLeftBehind) {
    TempFolder cwd, tmp;
    const std::string image = writeSample();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ls", image}, {"get", image, "GAME.COM"}, {"ls", "nope.atr"}}) {
        runCli(args, {cwd.str(), tmp.str()});
        EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << args[0];
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << args[0];
    }
}

TEST_F(CliTest, PclsOfAMissingFolder) {
    const std::string missing = (folder.path() / "gone").string();
    const CliRun r = runCli({"pcls", missing});
    EXPECT_EQ(r.status, 1);
    // Here the message comes first and the path last, the other way round from the image errors.
    EXPECT_EQ(r.err, "Work directory not found: " + missing + "\n");
    EXPECT_EQ(runCli({"pcls", missing, "--lang", "de"}).err,
              "Arbeitsverzeichnis wurde nicht gefunden: " + missing + "\n");
}

}  // namespace
}  // namespace korvel::test

// korvel-cli's command line as a whole: --version, the help list, and options that belong to
// the chosen command only.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "run_cli.h"

namespace korvel::test {
namespace {

TEST(CliVersion, PrintsTheReleaseNumberOfTheBuild) {
    const CliRun r = runCli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "korvel-cli " KORVEL_PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliHelp, ListsEveryCommandAndACommandsOwnOptions) {
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"info", "pcls", "ls", "get", "text", "render", "hex", "segments",
                             "disasm", "basic", "tree", "sector", "check", "extract"})
        EXPECT_NE(r.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;

    const CliRun extract = runCli({"extract", "--help"});
    EXPECT_EQ(extract.status, 0);
    EXPECT_NE(extract.out.find("--force"), std::string::npos);
    EXPECT_NE(extract.out.find("--lang"), std::string::npos);

    // The orders by name, not by the bytes they are stored as.
    for (const char* command : {"ls", "tree"})
        EXPECT_NE(runCli({command, "--help"}).out.find("--sort {unsorted,name,ext}"),
                  std::string::npos)
            << command;
}

TEST_F(CliTest, OptionsBelongToTheirCommandWhereverTheLanguageStands) {
    const std::string image = writeSample();
    EXPECT_EQ(runCli({"info", image, "--force"}).status, 2);  // an option of extract
    EXPECT_EQ(runCli({"--lang", "de", "ls", image, "--eol", "155"}).status, 2);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lang=de", "ls", image, "NOPE"},
          {"--lang", "de", "ls", image, "NOPE"},
          {"ls", "--lang", "de", image, "NOPE"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "Kein Eintrag dieses Namens: NOPE\n") << args[0];
    }
}

}  // namespace
}  // namespace korvel::test

// korvel --help and --version: answered only for the first argument, which otherwise names the
// folder to list.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvel_version.h"

namespace korvel::app {
namespace {

std::optional<std::string> answerFor(std::vector<const char*> args) {
    args.insert(args.begin(), "korvel");
    return commandLineAnswer(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, HelpAndVersionAreAnswered) {
    for (const char* option : {"--help", "-h"}) {
        const auto help = answerFor({option});
        ASSERT_TRUE(help) << option;
        EXPECT_EQ(help->rfind("korvel: ", 0), 0u) << *help;
        EXPECT_NE(help->find("\nUsage: korvel [FOLDER]\n"), std::string::npos) << *help;
        EXPECT_NE(help->find("\n  --version "), std::string::npos) << *help;
    }
    EXPECT_EQ(answerFor({"--version"}), "korvel " KORVEL_VERSION "\n");
}

TEST(CommandLine, AFolderOrNothingStartsTheProgram) {
    EXPECT_FALSE(answerFor({}));
    EXPECT_FALSE(answerFor({"games"}));
    EXPECT_FALSE(answerFor({"--helpful"}));
    EXPECT_FALSE(answerFor({"games", "--help"}));  // only the first argument is read
}

}  // namespace
}  // namespace korvel::app

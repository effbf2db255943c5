// korvel-cli --version: the release number set by project(VERSION) in CMake, on stdout, with
// exit status 0 and no command needed.
#include <gtest/gtest.h>

#include "run_cli.h"

namespace korvel::test {
namespace {

TEST(CliVersion, PrintsTheReleaseNumberOfTheBuild) {
    const CliRun r = runCli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "korvel-cli " KORVEL_PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace korvel::test

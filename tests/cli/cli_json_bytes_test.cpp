// korvel-cli's --json forms with paths and names that are not UTF-8: valid JSON from which
// every byte string comes back, never an abort.
#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "common/byte_escape.h"

namespace korvel::test {
namespace {

// The original bytes of a string from korvel-cli's JSON.
std::string bytesOf(const nlohmann::json& j) {
    return common::unescapeBytes(j.get<std::string>()).value_or("<not an escaped string>");
}

TEST_F(CliTest, JsonCarriesPathsAndNamesThatAreNotUtf8) {
    // A Latin-1 folder and image name, and an Atari name with inverse-video bytes and a backslash.
    const std::filesystem::path dir = folder.path() / "Spiele\xE9";
    std::filesystem::create_directories(dir);
    DiskImageBuilder b = sampleDisk();
    b.addFile("INV\xC1\xD2", "C\\M", sampleBytes(5, 1));
    const std::string image = b.writeAtr(dir, "caf\xE9.atr").string();
    const std::string out = (folder.path() / "aus\xFC").string();

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"ls", image, "--json"}, 0},
        {{"info", image, "--json"}, 0},
        {{"check", image, "--json"}, 1},  // the free count does not match the new file
        {{"ls", "--recursive", dir.string(), "--json"}, 0},
        {{"check", "--recursive", folder.str(), "--json"}, 1},
        {{"extract", image, out, "--json"}, 0},
        {{"extract", "--recursive", dir.string(), out, "--json"}, 0},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(r.status, c.status) << r.err;
        const auto j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << r.out;
        if (c.args[1] == "--recursive") {
            EXPECT_EQ(bytesOf(j[0]["image"]), image);
        }
    }

    const auto listed = nlohmann::json::parse(runCli({"ls", image, "--json"}).out);
    EXPECT_EQ(listed.back()["extension"], "C\\\\M");  // the backslash escaped
    EXPECT_EQ(bytesOf(listed.back()["extension"]), "C\\M");
    const auto extracted = nlohmann::json::parse(runCli({"extract", image, out, "--json"}).out);
    EXPECT_EQ(bytesOf(extracted["folder"]), out);
    EXPECT_EQ(bytesOf(extracted["files"][2]["path"]), out + "/INV%C1%D2.C\\M");
}

}  // namespace
}  // namespace korvel::test

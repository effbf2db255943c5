/*
 * Checks the path from a viewed text to a saved file: the proposed name, the bytes with CR LF line
 * ends, and the write itself, which returns an empty string on success and the system's message on
 * failure.
 */
#include "viewers/text_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/disk_image_builder.h"

namespace korvel::viewers {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProposedTextName, ReplacesTheExtension) {
    // Blanks that pad name and extension are dropped. An empty name gives "txt" without a dot.
    const std::pair<const char*, const char*> cases[] = {
        {"README  .DOC", "README.txt"}, {"GAMES   .BAS", "GAMES.txt"},
        {"README  .   ", "README.txt"}, {"GAME    .XL ", "GAME.txt"},
        {"NOEXT", "NOEXT.txt"},         {"", "txt"},
    };
    for (const auto& [name, proposed] : cases) EXPECT_EQ(proposedTextName(name), proposed) << name;
}

TEST(TextFileBytes, EveryLineEndsWithCrLf) {
    EXPECT_EQ(textFileBytes("A\n\nB"), "A\r\n\r\nB\r\n");
    EXPECT_EQ(textFileBytes("\xC3\xBC"), "\xC3\xBC\r\n");
    // Empty text has no line to end, so it gives no bytes rather than a lone CR LF.
    EXPECT_EQ(textFileBytes(""), "");
}

TEST(SaveTextFile, WritesAndReplaces) {
    test::TempFolder folder;
    const auto path = folder.path() / "README.txt";
    // The old content is 32 bytes and the new one 12, so a write that did not truncate would leave
    // a tail for readFile to show.
    std::ofstream(path) << "an older and longer file content";
    EXPECT_EQ(saveTextFile(path.string(),
                           "Gr\xC3\xBC\xC3\x9F"
                           "e\nB"),
              "");
    EXPECT_EQ(readFile(path),
              "Gr\xC3\xBC\xC3\x9F"
              "e\r\nB\r\n");
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(SaveTextFile, FailureGivesTheSystemTextAndCreatesNothing) {
    test::TempFolder folder;
    const auto path = folder.path() / "missing" / "A.txt";
    const std::string error = saveTextFile(path.string(), "A");
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korvel::viewers

/*
 * Checks that replacing a file's content swaps the bytes but keeps the permissions, that a
 * symbolic link stays a link, and that empty content still makes a file. Each test works in a
 * folder that is emptied before and removed after it.
 */
#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using korvel::platform::writeFileReplacing;

namespace {

// A file that can't be opened gives an empty string, just as an empty one does, so the
// empty-content test asks for the file size instead.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SafeFile : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("korvel_safe_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SafeFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
    const fs::path target = dir / "AUTORUN.SYS";
    std::ofstream(target) << "a much longer old content";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The explicit length 2 is needed because a plain literal would end at its leading zero byte.
    ASSERT_EQ(writeFileReplacing(target.string(), std::string("\0\x9B", 2)), 0);
    EXPECT_EQ(slurp(target), std::string("\0\x9B", 2));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, SymbolicLinkTargetIsWrittenThroughTheLink) {
    const fs::path real = dir / "real.bin";
    std::ofstream(real) << "old";
    fs::create_symlink(real, dir / "link.bin");
    ASSERT_EQ(writeFileReplacing((dir / "link.bin").string(), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
    EXPECT_EQ(slurp(real), "new");
}

TEST_F(SafeFile, EmptyContentCreatesAnEmptyFile) {
    ASSERT_EQ(writeFileReplacing((dir / "empty").string(), ""), 0);
    EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
}

}  // namespace

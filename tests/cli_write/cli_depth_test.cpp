// One depth of MyDOS folders for every command: what mkdir, put --to and build make, get, ls,
// tree and extract read back, and check reports deeper folders (another writer's).
#include <gtest/gtest.h>

#include <fstream>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

constexpr int DEEPEST = 15;  // nested subdirectories the listings reach
const std::string TOO_DEEP = "Too many directory levels: at most 15 nested subdirectories";

void spill(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// "L1>L2>...>Ln".
std::string nested(int n) {
    std::string path;
    for (int i = 1; i <= n; ++i) path += (i > 1 ? ">" : "") + ("L" + std::to_string(i));
    return path;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class FolderDepth : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path at(const std::string& name) const { return folder.path() / name; }
};

TEST_F(FolderDepth, MkdirAndPutGoAsDeepAsTheReadersAndRefuseInWordsBeyond) {
    const std::string disk = at("m.atr").string();
    ASSERT_EQ(runCli({"new", disk, "--format", "mydos-dd"}).status, 0);
    for (int level = 1; level <= DEEPEST; ++level)
        ASSERT_EQ(runCli({"mkdir", disk, nested(level)}).status, 0) << level;
    const CliRun deeper = runCli({"mkdir", disk, nested(DEEPEST + 1)});
    EXPECT_EQ(deeper.status, 1);
    EXPECT_TRUE(has(deeper.err, TOO_DEEP)) << deeper.err;
    EXPECT_TRUE(has(deeper.err, nested(DEEPEST + 1))) << deeper.err;
    spill(at("x.txt"), "deep");
    ASSERT_EQ(runCli({"put", disk, at("x.txt").string(), "--to", nested(DEEPEST)}).status, 0);
    EXPECT_EQ(runCli({"get", disk, nested(DEEPEST) + ">X.TXT"}).out, "deep");
    EXPECT_TRUE(has(runCli({"ls", disk, nested(DEEPEST)}).out, "X"));
    EXPECT_EQ(runCli({"tree", disk}).err, "");
    EXPECT_EQ(runCli({"check", disk}).status, 0);
}

// A folder tree one level deeper than the listings reach is refused, naming the folder, and no
// image is written; one level less comes back whole through extract.
TEST_F(FolderDepth, BuildRefusesATreeDeeperThanTheReadersReach) {
    for (const int depth : {DEEPEST, DEEPEST + 1}) {
        SCOPED_TRACE(depth);
        fs::path tree = at("tree" + std::to_string(depth));
        fs::path deepest = tree;
        for (int i = 1; i <= depth; ++i) deepest /= "L" + std::to_string(i);
        fs::create_directories(deepest);
        spill(deepest / "X.TXT", "deep");
        const std::string image = at("t" + std::to_string(depth) + ".atr").string();
        const CliRun r = runCli({"build", tree.string(), image, "--format", "mydos-dd"});
        if (depth > DEEPEST) {
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(has(r.err, TOO_DEEP)) << r.err;
            EXPECT_TRUE(has(r.err, deepest.string())) << r.err;
            EXPECT_FALSE(fs::exists(image));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        const fs::path back = at("back");
        ASSERT_EQ(runCli({"extract", image, back.string()}).status, 0);
        std::ifstream in(back / fs::relative(deepest, tree) / "X.TXT");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "deep");
    }
}

// Another writer's disk with a folder one level deeper: check names it, put refuses it.
TEST_F(FolderDepth, CheckReportsDeeperFoldersAndPutRefusesThem) {
    DiskImageBuilder b(720, 256);
    int32_t parent = 361;
    for (int i = 1; i <= DEEPEST + 1; ++i) parent = b.addDirectory("L" + std::to_string(i), parent);
    b.writeBitmap();
    const auto bytes = b.atrBytes();
    const std::string disk = at("deep.atr").string();
    spill(disk, std::string(bytes.begin(), bytes.end()));
    const CliRun check = runCli({"check", disk});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              nested(DEEPEST + 1) +
                  ": directory nested 16 levels deep, deeper than the 15 levels listed\n");
    spill(at("x.txt"), "deep");
    const CliRun put =
        runCli({"put", disk, at("x.txt").string(), "--to", nested(DEEPEST + 1), "--dos", "mydos"});
    EXPECT_EQ(put.status, 1);
    EXPECT_TRUE(has(put.err, TOO_DEEP)) << put.err;
}

}  // namespace
}  // namespace korvel::test

// korvel-cli check and check --repair on files hidden behind a damaged directory byte: named in
// the chosen language, never freed, listed again where that needs no guessing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

void poke(const fs::path& p, std::size_t at, char byte) {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.put(byte);
}

std::string content(char seed, std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 13 + i / 7);
    return s;
}

constexpr std::size_t ATR_HEADER = 16;

// Byte `at` of sector `s` of a single-density ATR.
std::size_t sectorByte(int s, int at) {
    return ATR_HEADER + static_cast<std::size_t>(s - 1) * 128 + static_cast<std::size_t>(at);
}

// A DOS 2.0S disk of A.DAT (sectors 4-9), B.DAT, C.DAT and D.DAT (36 sectors each, 10-117),
// B's flag byte zeroed: DOS lists only A.DAT.
class HiddenFiles : public ::testing::Test {
protected:
    TempFolder folder;
    std::string disk = (folder.path() / "d.atr").string();

    void SetUp() override { makeDisk(); }

    void makeDisk() {
        fs::remove(disk);
        ASSERT_EQ(runCli({"new", disk, "--format", "dos2-sd"}).status, 0);
        std::vector<std::string> put = {"put", disk};
        for (const char name : {'A', 'B', 'C', 'D'}) {
            const fs::path file = folder.path() / (std::string(1, name) + ".DAT");
            spill(file, content(name, name == 'A' ? 700 : 36 * 125));
            put.push_back(file.string());
        }
        ASSERT_EQ(runCli(put).status, 0);
        poke(disk, sectorByte(361, 16), 0);
    }
};

TEST_F(HiddenFiles, CheckNamesThemInTheChosenLanguage) {
    const CliRun en = runCli({"check", disk});
    EXPECT_EQ(en.status, 1);
    EXPECT_EQ(en.out, "3 files past the directory's end mark: B.DAT, C.DAT, D.DAT\n");
    const CliRun de = runCli({"check", disk, "--lang", "de"});
    EXPECT_EQ(de.out, "3 Files hinter der Endmarke des Verzeichnisses: B.DAT, C.DAT, D.DAT\n");
    const auto j = nlohmann::json::parse(runCli({"check", disk, "--json"}).out);
    ASSERT_EQ(j["findings"].size(), 1u) << j;
    EXPECT_EQ(j["findings"][0]["kind"], "past_end_mark");
    EXPECT_EQ(j["findings"][0]["sectors"].size(), 108u);
}

// The reproducer: repair, then a put. Whole files come back; a file whose chain is cut stays
// hidden with everything behind it, and no sector of theirs is given to the new file.
TEST_F(HiddenFiles, RepairRestoresWholeFilesAndAPutAfterItOverwritesNone) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "C's chain cut" : "whole");
        makeDisk();
        if (cut) {
            poke(disk, sectorByte(50, 125), 2 << 2);  // sector 50 is C's last now
            poke(disk, sectorByte(50, 126), 0);
        }
        const std::string before = slurp(disk);
        const CliRun repair = runCli({"check", "--repair", disk});
        EXPECT_EQ(repair.status, cut ? 1 : 0) << repair.out << repair.err;
        if (!cut) {
            EXPECT_NE(repair.out.find("B.DAT: restored 10-45"), std::string::npos) << repair.out;
            for (const char name : {'B', 'C', 'D'})
                EXPECT_EQ(runCli({"get", disk, std::string(1, name) + ".DAT"}).out,
                          content(name, 36 * 125));
        } else {
            EXPECT_NE(repair.out.find("3 files past the directory's end mark: B.DAT, C.DAT, "
                                      "D.DAT (cannot be repaired, left alone)"),
                      std::string::npos)
                << repair.out;
        }
        spill(folder.path() / "NEW.DAT", content('N', 200 * 125));
        const CliRun put = runCli({"put", disk, (folder.path() / "NEW.DAT").string()});
        ASSERT_EQ(put.status, 0) << put.err;
        const std::string after = slurp(disk);
        for (int s = 10; s <= 117; ++s)
            EXPECT_EQ(after.substr(sectorByte(s, 0), 128), before.substr(sectorByte(s, 0), 128))
                << s;
    }
}

}  // namespace
}  // namespace korvel::test

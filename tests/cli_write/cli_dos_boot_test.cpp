// DOS boot sectors as korvel-cli writes them: build --boot puts DOS.SYS first and keeps byte 14
// as the boot sectors hold it, put of DOS.SYS points them at its first sector, boot sectors
// made for the other density are refused in words, and check (and boot) name boot sectors that
// load no DOS.SYS, another file, or a DOS.SYS they cannot reach. (tests/machine boots them.)
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t SECTOR1 = 16;  // after the ATR header

// DOS 2-style boot sectors: 3 sectors to $0700, JMP $0714, DOS.SYS flag (byte 14) and first
// sector 4, link bytes after `linkAt` data bytes (byte 17).
std::string dosBoot(uint8_t dosFlag, uint8_t linkAt) {
    std::string b(384, '\0');
    b[1] = 3;
    b[3] = 7;
    b[6] = '\x4C';
    b[7] = 0x14;
    b[8] = 7;
    b[14] = static_cast<char>(dosFlag);
    b[15] = 4;
    b[17] = static_cast<char>(linkAt);
    return b;
}

class CliDosBoot : public ::testing::Test {
protected:
    TempFolder folder;
    std::string at(const std::string& name) const { return (folder.path() / name).string(); }
    void spill(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(at(name)).parent_path());
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    // Bytes 14-16 of sector 1: the DOS.SYS flag and first sector.
    std::pair<int, int> bootPointer(const std::string& image) {
        const std::string b = slurp(at(image));
        return {static_cast<uint8_t>(b[SECTOR1 + 14]),
                static_cast<uint8_t>(b[SECTOR1 + 15]) | static_cast<uint8_t>(b[SECTOR1 + 16]) << 8};
    }
    int startOf(const std::string& image, const std::string& name) {
        for (const auto& e : nlohmann::json::parse(runCli({"ls", "--json", at(image)}).out))
            if (e["path"] == name) return e["start"];
        return -1;
    }
};

struct FlagCase {
    std::vector<std::string> format;
    uint8_t given;
    uint8_t linkAt;
    int written;
};

TEST_F(CliDosBoot, BuildPutsDosSysFirstAndKeepsTheBootSectorsDensityByte) {
    spill("tree/AAA.DAT", std::string(5000, 'a'));
    spill("tree/DOS.SYS", std::string(4000, 'd'));
    for (const FlagCase& c :
         {FlagCase{{"--format", "mydos-dd"}, 2, 253, 2},
          FlagCase{{"--format", "mydos", "--sectors", "2000", "--sector-size", "256"}, 0, 253, 2},
          FlagCase{{"--format", "dos2-sd"}, 0, 125, 1},
          FlagCase{{"--format", "dos25-ed"}, 1, 125, 1}}) {
        spill("boot.bin", dosBoot(c.given, c.linkAt));
        fs::remove(at("disk.atr"));
        std::vector<std::string> args = {"build", at("tree"), at("disk.atr"), "--boot",
                                         at("boot.bin")};
        args.insert(args.end(), c.format.begin(), c.format.end());
        const CliRun made = runCli(args);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(startOf("disk.atr", "DOS.SYS"), 4) << c.format[1];
        EXPECT_EQ(bootPointer("disk.atr"), std::pair(c.written, 4)) << c.format[1];
        EXPECT_EQ(runCli({"check", at("disk.atr")}).status, 0);
    }
}

TEST_F(CliDosBoot, BuildRefusesADosSysTheBootCodeCannotReach) {
    spill("tree/DOS.SYS", std::string(1100 * 253, 'd'));
    spill("boot.bin", dosBoot(2, 253));
    const CliRun made = runCli({"build", at("tree"), at("disk.atr"), "--boot", at("boot.bin"),
                                "--format", "mydos", "--sectors", "2000", "--sector-size", "256"});
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("DOS.SYS does not fit below sector 1024"), std::string::npos)
        << made.err;
    EXPECT_FALSE(fs::exists(at("disk.atr")));
}

struct DensityCase {
    const char* command;
    std::vector<std::string> format;
    uint8_t linkAt;
    const char* message;
};

TEST_F(CliDosBoot, RefusesBootSectorsOfTheOtherDensity) {
    spill("tree/A.DAT", "a");
    for (const DensityCase& c :
         {DensityCase{"new",
                      {"--format", "mydos-dd"},
                      125,
                      "read DOS.SYS in 128-byte sectors, the disk has 256-byte sectors"},
          DensityCase{"build",
                      {"--format", "dos2-dd"},
                      125,
                      "read DOS.SYS in 128-byte sectors, the disk has 256-byte sectors"},
          DensityCase{"new",
                      {"--format", "dos25-ed"},
                      253,
                      "read DOS.SYS in 256-byte sectors, the disk has 128-byte sectors"}}) {
        spill("boot.bin", dosBoot(1, c.linkAt));
        std::vector<std::string> args = {c.command};
        if (std::string(c.command) == "build") args.push_back(at("tree"));
        args.insert(args.end(), {at("disk.atr"), "--boot", at("boot.bin")});
        args.insert(args.end(), c.format.begin(), c.format.end());
        const CliRun made = runCli(args);
        EXPECT_EQ(made.status, 1) << c.command;
        EXPECT_NE(made.err.find(c.message), std::string::npos) << made.err;
        EXPECT_FALSE(fs::exists(at("disk.atr")));
    }
}

// new --boot, then DOS.SYS put after another file, renamed and removed: put points the boot
// sectors at DOS.SYS as DOS's own write does; rm and mv leave them as DOS does, and check says
// what the boot sectors would load.
TEST_F(CliDosBoot, PutOfDosSysPointsTheBootSectorsAndCheckNamesWhatTheyMiss) {
    spill("boot.bin", dosBoot(1, 125));
    spill("A.DAT", std::string(3000, 'a'));
    spill("DOS.SYS", std::string(4000, 'd'));
    ASSERT_EQ(runCli({"new", at("d.atr"), "--format", "dos2-sd", "--boot", at("boot.bin")}).status,
              0);
    const CliRun fresh = runCli({"check", at("d.atr")});
    EXPECT_EQ(fresh.status, 1);
    EXPECT_NE(fresh.out.find("boot sectors: they load DOS.SYS from sector 4, but the root "
                             "directory holds no DOS.SYS"),
              std::string::npos)
        << fresh.out;
    ASSERT_EQ(runCli({"put", at("d.atr"), at("A.DAT")}).status, 0);
    ASSERT_EQ(runCli({"put", at("d.atr"), at("DOS.SYS")}).status, 0);
    const int dos = startOf("d.atr", "DOS.SYS");
    EXPECT_GT(dos, 4);
    EXPECT_EQ(bootPointer("d.atr"), std::pair(1, dos));
    EXPECT_EQ(runCli({"check", at("d.atr")}).status, 0);

    // DOS itself leaves its boot sectors alone when DOS.SYS is renamed or deleted.
    ASSERT_EQ(runCli({"mv", at("d.atr"), "DOS.SYS", "OLD.SYS"}).status, 0);
    ASSERT_EQ(runCli({"mv", at("d.atr"), "A.DAT", "DOS.SYS"}).status, 0);
    EXPECT_EQ(bootPointer("d.atr"), std::pair(1, dos));
    const CliRun moved = runCli({"check", "--json", at("d.atr")});
    EXPECT_EQ(moved.status, 1);
    const auto finding = nlohmann::json::parse(moved.out)["findings"][0];
    EXPECT_EQ(finding["kind"], "boot_pointer");
    EXPECT_EQ(finding["message"], "boot sectors: they load DOS.SYS from sector " +
                                      std::to_string(dos) +
                                      ", but DOS.SYS starts at sector 4 (the disk does not boot)");
    ASSERT_EQ(runCli({"rm", at("d.atr"), "DOS.SYS"}).status, 0);
    EXPECT_NE(runCli({"check", at("d.atr")}).out.find("the root directory holds no DOS.SYS"),
              std::string::npos);
    // boot, which shows what the OS loads at boot, says it too.
    const CliRun boot = runCli({"boot", "--json", at("d.atr")});
    EXPECT_EQ(boot.status, 0);
    EXPECT_EQ(nlohmann::json::parse(boot.out)["dos_sys_findings"][0], "boot_no_dos_sys")
        << boot.out;
}

}  // namespace
}  // namespace korvel::test

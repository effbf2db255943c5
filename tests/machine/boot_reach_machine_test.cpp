// How far DOS boot sectors follow DOS.SYS's chain, as the machine shows it, and check's verdict
// on it: MyDOS 4.53's boot code masks a link's high byte to two bits, so a DOS.SYS below sector
// 1024 boots and one beyond it does not; check says so before anyone boots the disk.
#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "emulator.h"
#include "machine_disks.h"
#include "real_dos.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

struct ReachCase {
    int32_t start;  // DOS.SYS's first sector
    bool boots;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << "DOS.SYS from sector " << c.start;
}

class MachineBootReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(MachineBootReach, CheckSaysWhetherTheBootCodeReachesDosSys) {
    KORVEL_REQUIRE_EMULATOR();
    const ReachCase& c = GetParam();
    const DosFiles& dos = dosFiles(RealDos::MyDos, 256);
    if (!dos.problem.empty()) GTEST_SKIP() << dos.problem;
    TempFolder work;
    const fs::path image = work.path() / "disk.atr";
    writeFile(work.path() / "boot.bin", dos.boot);
    writeFile(work.path() / "DOS.SYS", dos.dosSys);
    // Sectors 4 on, less the VTOC (359-360) and the directory (361-368) of 2,000 x 256.
    writeFile(work.path() / "FILL.DAT",
              filePattern(static_cast<std::size_t>(c.start - 14) * 253, 9));
    std::vector<std::string> make = {"new", image.string(), "--boot",
                                     (work.path() / "boot.bin").string()};
    const DiskFormat& format = diskFormat("mydos_2000x256");
    make.insert(make.end(), format.options.begin(), format.options.end());
    ASSERT_EQ(runCli(make).status, 0);
    ASSERT_EQ(runCli({"put", image.string(), (work.path() / "FILL.DAT").string()}).status, 0);
    ASSERT_EQ(runCli({"put", image.string(), (work.path() / "DOS.SYS").string()}).status, 0);
    const CliRun checked = runCli({"check", "--json", image.string()});
    EXPECT_EQ(checked.status == 0, c.boots) << checked.out;
    EXPECT_EQ(checked.out.find("boot_reach") != std::string::npos, !c.boots) << checked.out;
    const EmulatorRun ran = dosRun(image, {"L D1:*.*"}, work.path() / "out", 20);
    EXPECT_EQ(ran.status == 0, c.boots) << ran.output;
}

INSTANTIATE_TEST_SUITE_P(MyDos2000x256, MachineBootReach,
                         ::testing::Values(ReachCase{980, true}, ReachCase{1030, false}),
                         [](const auto& info) {
                             return "start" + std::to_string(info.param.start);
                         });

}  // namespace
}  // namespace korvel::test

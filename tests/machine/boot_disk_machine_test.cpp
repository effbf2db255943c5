// Boot disks as the machine boots them: every disk format, made by boot-disk (the window's
// command runs the same core) and by build --autorun, boots into a program whose segments lie
// in several places, one at $0700, with two INITs and a RUN, and the program reports how it was
// loaded by writing a file to H1:.
#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "emulator.h"
#include "machine_disks.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"
#include "test_program.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

enum class Maker { BootDisk, BuildAutorun };

struct BootCase {
    std::string format;
    Maker maker;
    uint16_t code;  // where the program's code goes
};

std::string caseName(const ::testing::TestParamInfo<BootCase>& info) {
    const BootCase& c = info.param;
    return c.format + (c.maker == Maker::BootDisk ? "_boot_disk" : "_build_autorun") + "_code" +
           std::to_string(c.code);
}

void PrintTo(const BootCase& c, std::ostream* os) {
    *os << c.format;
}

class MachineBootDisk : public ::testing::TestWithParam<BootCase> {};

// boot-disk's image, or build's from a tree where the program is not the first file (and, on
// MyDOS, lies in a subdirectory).
CliRun makeDisk(const BootCase& c, const fs::path& work, const TestProgram& program,
                const fs::path& image) {
    const DiskFormat& format = diskFormat(c.format);
    std::vector<std::string> args;
    if (c.maker == Maker::BootDisk) {
        writeFile(work / "prog.xex", program.file);
        args = {"boot-disk", (work / "prog.xex").string(), image.string()};
    } else {
        const fs::path tree = work / "tree";
        const fs::path dir = format.myDos ? tree / "GAMES" : tree;
        fs::create_directories(dir);
        writeFile(tree / "AAA.DAT", filePattern(9000, 3));
        writeFile(dir / "PROG.XEX", program.file);
        args = {"build", tree.string(), image.string(), "--autorun",
                format.myDos ? "GAMES/PROG.XEX" : "PROG.XEX"};
    }
    args.insert(args.end(), format.options.begin(), format.options.end());
    return runCli(args);
}

TEST_P(MachineBootDisk, BootsIntoItsProgramLoadedAsDosLoadsIt) {
    KORVEL_REQUIRE_EMULATOR();
    const BootCase& c = GetParam();
    TempFolder work;
    const TestProgram program = loadReportProgram(c.code);
    const fs::path image = work.path() / "boot.atr";
    const CliRun made = makeDisk(c, work.path(), program, image);
    ASSERT_EQ(made.status, 0) << made.err;
    const fs::path host = work.path() / "h1";
    fs::create_directories(host);
    const EmulatorRun booted = bootDisk(image, host, 30);
    EXPECT_EQ(slurp(host / REPORT_FILE), program.report) << booted.output;
}

std::vector<BootCase> bootCases() {
    std::vector<BootCase> cases;
    for (const DiskFormat& f : diskFormats()) {
        cases.push_back({f.name, Maker::BootDisk, 0x2000});
        cases.push_back({f.name, Maker::BuildAutorun, 0x8000});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, MachineBootDisk, ::testing::ValuesIn(bootCases()), caseName);

}  // namespace
}  // namespace korvel::test

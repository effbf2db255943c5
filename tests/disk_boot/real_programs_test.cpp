// Real binary load files of other authors (the shared test data: the loose files and every load
// file on the DOS 2 / MyDOS images) made into boot disks and booted on the 6502 interpreter:
// each reaches its RUN address with every segment in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "disk/dos2/directory_walk.h"
#include "disk/files/load_file.h"
#include "disk_boot/boot_fixture.h"
#include "disk_boot/boot_run.h"
#include "support/disk_fixture.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

struct Program {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Program> loadFilesOfTheTestData() {
    std::vector<Program> out;
    for (const auto& e : fs::directory_iterator(testdataDir() / "files")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
        out.push_back({e.path().filename().string(), std::move(b)});
    }
    for (const auto& e : fs::directory_iterator(testdataDir() / "images")) {
        DiskFixture f;
        fs::copy_file(e.path(), f.images.path() / e.path().filename());
        if (!f.openExisting(e.path().filename().string()) || f.disk.SPARTA) continue;
        const disk::DirectoryTree tree = disk::walkDirectories(f.disk);
        for (std::size_t i = 0; i < tree.entries.size(); ++i) {
            if (!tree.entries[i].isFile()) continue;
            disk::FileContent c = disk::readEntry(f.disk, tree.entries[i]);
            if (c.end != disk::ChainEnd::Normal) continue;
            out.push_back(
                {e.path().filename().string() + ":" + tree.displayPath(static_cast<int32_t>(i)),
                 std::move(c.bytes)});
        }
    }
    // Only what the writer takes: complete load files with room for the loader.
    std::erase_if(out, [](const Program& p) { return !disk::planBootDisk(p.bytes, 256); });
    return out;
}

// Addresses the loader itself writes while loading: RUNAD/INITAD and SIO's control block.
bool loaderWrites(uint32_t a) {
    return (a >= 0x02E0 && a <= 0x02E3) || (a >= 0x0300 && a <= 0x030B);
}

TEST(RealPrograms, BootFromDiskToTheirRunAddress) {
    KORVEL_REQUIRE_TESTDATA();
    const std::vector<Program> programs = loadFilesOfTheTestData();
    ASSERT_FALSE(programs.empty());
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        disk::BootDiskResult made;
        const disk::DiskEditor editor = bootDisk("dos2-dd", p.bytes, &made);
        if (!made) continue;  // too large for the disk: reported by the writer
        const BootRun r = bootImage(editor.image());
        ASSERT_TRUE(r.run.has_value()) << r.message;
        EXPECT_EQ(*r.run, made.program.run);
        EXPECT_EQ(r.inits.size(), made.program.inits);
        std::vector<int> expected(0x10000, -1);
        const disk::LoadFile file = disk::parseLoadFile(p.bytes);
        for (const disk::LoadSegment& s : file.segments)
            for (std::size_t k = 0; k < s.dataBytes; ++k)
                expected[s.start + k] = p.bytes[s.dataAt + k];
        int wrong = 0;
        for (uint32_t a = 0; a < expected.size(); ++a)
            if (expected[a] >= 0 && !loaderWrites(a) && r.cpu.mem[a] != expected[a]) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
    std::cout << programs.size() << " real programs booted\n";
}

}  // namespace
}  // namespace korvel::test

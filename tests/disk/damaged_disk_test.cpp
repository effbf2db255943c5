// Disks full of garbage: directories with random flags, sizes and start sectors, sectors with
// random links and counts. Listing the whole tree and reading every entry must end without
// touching memory outside the tables (run under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
constexpr uint8_t FLAGS[] = {0x42, 0x46, 0x03, 0x10, 0x10, 0x80, 0x62, 0x47};

DiskImageBuilder garbageDisk(std::mt19937& rng, int32_t sectors, int32_t size) {
    DiskImageBuilder b(sectors, size);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int32_t s = 1; s <= sectors; ++s)
        for (auto& v : b.sector(s)) v = static_cast<uint8_t>(byte(rng));
    // Directory sectors (root and a block that entries may point at) hold entries with
    // meaningful flags, so the walk really descends and reads.
    std::uniform_int_distribution<int> flag(0, sizeof FLAGS - 1);
    for (int32_t dir : {361, 100})
        for (int32_t slot = 0; slot < 64; ++slot) {
            auto& sec = b.sector(dir + slot / 8);
            sec[static_cast<std::size_t>(slot % 8) * 16] = FLAGS[flag(rng)];
            if (slot % 5 != 0) continue;
            sec[static_cast<std::size_t>(slot % 8) * 16 + 3] = 100;
            sec[static_cast<std::size_t>(slot % 8) * 16 + 4] = 0;
        }
    return b;
}

// Lists the tree below the current level and reads every entry in every way.
void readEverything(disk::AtariDisk& d, int& entries) {
    int32_t last = d.ATLISTE();
    ASSERT_LE(last, disk::ALISTE_ROWS - 1);
    std::vector<disk::AFILES> rows(d.ALISTE.begin(), d.ALISTE.begin() + (last + 1));
    for (const auto& row : rows) {
        if (++entries > 600) return;  // enough for one disk
        int32_t i = d.LESEFILE(row.SECT);
        ASSERT_LT(i, disk::PUFF_MAX);
        d.LESESEGM(i);
        ASSERT_LT(d.SEG_MAX, disk::SEGMENTE_ROWS);
        ASSERT_LT(d.LESETEXT(row.SECT), disk::PUFF_MAX);
        ASSERT_LE(d.readWholeFile(row.SECT).size(), std::size_t(d.SEK_MAX) * 253);
        if (row.ATTR == 0x10 && d.enterSubdirectory(row)) {
            readEverything(d, entries);
            d.leaveSubdirectory();
        }
    }
}
}  // namespace

TEST(DamagedDisks, RandomContentNeverEscapesTheTables) {
    std::mt19937 rng(20240601);
    struct Geometry {
        int32_t sectors, size;
    } geometries[] = {{720, 128}, {720, 256}, {1040, 128}, {1440, 256}};
    for (const auto& g : geometries)
        for (int round = 0; round < 3; ++round) {
            DiskFixture f;
            ASSERT_TRUE(f.open(garbageDisk(rng, g.sectors, g.size)));
            int entries = 0;
            readEverything(f.disk, entries);
            EXPECT_LE(f.disk.STX, disk::STAPEL_LEVELS - 1);
        }
}

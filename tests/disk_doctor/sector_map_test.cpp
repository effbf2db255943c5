// The sector map: each kind of holder on small disks, and the same holders as the check's
// findings on the real images.
#include "disk/doctor/sector_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "disk/doctor/deleted_files.h"
#include "disk_doctor/doctor_disks.h"
#include "support/disk_fixture.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

using disk::SectorUse;

// `use` is indexed by sector number, which starts at 1, so entry 0 is skipped. The result is in
// ascending order, and the expected lists must be too.
std::vector<int32_t> withUse(const disk::SectorMap& map, SectorUse use) {
    std::vector<int32_t> out;
    for (int32_t s = 1; s <= map.sectors; ++s)
        if (map.use[static_cast<std::size_t>(s)] == use) out.push_back(s);
    return out;
}

// A (3 sectors), B (5, deleted), C (2).
struct MapDisk {
    OpenDisk o;
    std::vector<int32_t> a, b, c;
    // `make` is static because it runs while the members are still being built.
    MapDisk() : o(make()) {
        disk::SectorHolders holders;
        disk::checkDisk(*o.disk, holders);
        // B has no live entry, so its sectors come from the deleted-file search; `at` throws if
        // that finds nothing.
        b = disk::findDeletedFiles(*o.disk, holders).at(0).sectors;
        for (int32_t s = 1; s <= o.image.sectorCount; ++s) {
            const int32_t h = holders.holderOf(s);
            // Whatever is held by a file other than A is taken to be C's, which is true only while
            // these two are the only live files.
            if (h >= 0) (holders.tree.displayPath(h) == "A.DAT" ? a : c).push_back(s);
        }
    }
    static disk::DiskEditor make() {
        disk::DiskEditor e = blankDos2();
        put(e, "A.DAT", 375, 1);
        put(e, "B.DAT", 625, 2);
        put(e, "C.DAT", 250, 3);
        EXPECT_FALSE(e.remove("B.DAT"));
        return e;
    }
};

TEST(SectorMap, NamesEveryHolderOfASoundDisk) {
    MapDisk d;
    const disk::SectorMap map = disk::mapSectors(*d.o.disk);
    EXPECT_EQ(map.rowLength, 18);
    EXPECT_TRUE(map.fileSystem);
    EXPECT_EQ(withUse(map, SectorUse::Boot), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(withUse(map, SectorUse::Vtoc), (std::vector<int32_t>{360}));
    EXPECT_EQ(withUse(map, SectorUse::Directory),
              (std::vector<int32_t>{361, 362, 363, 364, 365, 366, 367, 368}));
    std::vector<int32_t> files = d.a;
    files.insert(files.end(), d.c.begin(), d.c.end());
    // The map mixes both files in sector order, so the joined list is sorted to match.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(withUse(map, SectorUse::File), files);
    EXPECT_EQ(withUse(map, SectorUse::Deleted), d.b);
    EXPECT_EQ(map.holderName(d.a[0]), "A.DAT");
    EXPECT_EQ(map.holderName(d.c[1]), "C.DAT");
    EXPECT_EQ(map.holderName(d.b[0]), "deleted B.DAT");
    EXPECT_EQ(map.holderName(362), "the root directory");
    // DOS 2 never gives out sector 720.
    EXPECT_EQ(withUse(map, SectorUse::Outside), (std::vector<int32_t>{720}));
    EXPECT_TRUE(withUse(map, SectorUse::Lost).empty());
    EXPECT_TRUE(withUse(map, SectorUse::CrossLinked).empty());
    // That is 720 less 3 boot sectors, the VTOC, 8 directory sectors, sector 720, 5 file sectors
    // and 5 deleted ones: 697. Deleted sectors are counted apart from free ones.
    EXPECT_EQ(static_cast<std::size_t>(map.counts()[static_cast<std::size_t>(SectorUse::Free)]),
              720 - 3 - 1 - 8 - 1 - files.size() - d.b.size());
}

TEST(SectorMap, ShowsTheDamageTheCheckFinds) {
    struct Case {
        const char* name;
        std::function<std::vector<int32_t>(MapDisk&)> damage;  // returns the sectors expected
        SectorUse use;
    };
    const std::vector<Case> cases = {
        {"A's last sector links into C",
         [](MapDisk& d) {
             // A's chain now runs on through C, so both of C's sectors are reached by two files
             // and are expected as cross-linked; A's own stay out of the list.
             d.o.link(d.a.back(), 0, d.c.front(), 125);
             return d.c;
         },
         SectorUse::CrossLinked},
        {"a free sector marked in use",
         [](MapDisk& d) {
             auto vtoc = d.o.sector(360);
             // Byte 10 + 75 = 85, bit 0x80: clearing it marks sector 600 in use although no file
             // holds it.
             vtoc[10 + 600 / 8] = static_cast<uint8_t>(vtoc[10 + 600 / 8] & ~(0x80 >> (600 % 8)));
             return std::vector<int32_t>{600};
         },
         SectorUse::Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDisk d;
        // The damage must be done before the map is made; it also returns the sectors to look for.
        const std::vector<int32_t> expected = c.damage(d);
        disk::CheckReport report;
        const disk::SectorMap map = disk::mapSectors(*d.o.disk, &report);
        EXPECT_FALSE(report.healthy());
        EXPECT_EQ(withUse(map, c.use), expected);
    }
}

TEST(SectorMap, SectorsTheImageLacksAreMissing) {
    MapDisk d;
    platform::SilentDialogs dialogs;
    lang::Sprache sprache;
    disk::AtariDisk cut(dialogs, sprache);
    // The view claims 720 sectors but gets the bytes of 700, so 701 to 720 are missing.
    cut.viewSectors(128, 720, std::span<const uint8_t>(d.o.image.records).first(700 * 128));
    const disk::SectorMap map = disk::mapSectors(cut);
    EXPECT_EQ(withUse(map, SectorUse::Missing).size(), 20u);
    EXPECT_EQ(withUse(map, SectorUse::Missing).front(), 701);
}

TEST(SectorMap, ADiskWithoutDosIsItsBootLoaderAndTheRestOutside) {
    MapDisk d;
    // Without a VTOC and directory no file system is recognised, so the sectors of A and C lose
    // their holders and count as outside. Only the boot header's word is left: 5 sectors of boot
    // and 720 - 5 = 715 others.
    auto vtoc = d.o.sector(360);
    std::fill(vtoc.begin(), vtoc.end(), 0);
    for (int32_t s = 361; s <= 368; ++s) std::fill(d.o.sector(s).begin(), d.o.sector(s).end(), 0);
    d.o.sector(1)[1] = 5;  // the boot header loads five sectors
    const disk::SectorMap map = disk::mapSectors(*d.o.disk);
    EXPECT_FALSE(map.fileSystem);
    EXPECT_EQ(withUse(map, SectorUse::Boot), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(withUse(map, SectorUse::Outside).size(), 715u);
}

// 720 and 1440 sectors divide into rows of 18, and 1040 into 40 rows of 26. For 65535 a row of 256
// gives 256 rows, the last one short by a sector. For 2880 only a multiple of 16 is required.
TEST(SectorMap, RowsAreTracksOrSquareForLargeDisks) {
    EXPECT_EQ(disk::rowLengthFor(720), 18);
    EXPECT_EQ(disk::rowLengthFor(1440), 18);
    EXPECT_EQ(disk::rowLengthFor(1040), 26);
    EXPECT_EQ(disk::rowLengthFor(65535), 256);
    EXPECT_EQ(disk::rowLengthFor(2880) % 16, 0);
}

// The map's holders are the check's: every sector a finding names as cross-linked or lost is
// shown so, and the map shows no lost sector the check did not name.
TEST(SectorMap, AgreesWithTheCheckOnTheRealImages) {
    KORVEL_REQUIRE_TESTDATA();
    int mapped = 0;
    for (const char* folder : {"images", "odd", "dos"}) {
        if (!std::filesystem::is_directory(testdataDir() / folder)) continue;
        for (const auto& e : std::filesystem::directory_iterator(testdataDir() / folder)) {
            DiskFixture f;
            f.disk.PCPFAD = (testdataDir() / folder).string();
            const std::string name = e.path().filename().string();
            // Images that do not open and SpartaDOS disks are passed over, and so are those
            // without a file system below; none of them counts as mapped.
            if (!f.openExisting(name) || f.disk.SPARTA) continue;
            SCOPED_TRACE(name);
            disk::CheckReport report;
            const disk::SectorMap map = disk::mapSectors(f.disk, &report);
            if (!map.fileSystem) continue;
            ++mapped;
            std::vector<int32_t> lost;
            for (const disk::Finding& finding : report.findings) {
                if (finding.kind == disk::FindingKind::CrossLink) {
                    for (const int32_t s : finding.sectors)
                        EXPECT_EQ(map.use[static_cast<std::size_t>(s)], SectorUse::CrossLinked)
                            << s;
                }
                // Lost sectors are gathered over all findings and compared once, since the match
                // has to hold both ways: none left out and none added.
                if (finding.kind == disk::FindingKind::LostSectors)
                    lost.insert(lost.end(), finding.sectors.begin(), finding.sectors.end());
            }
            std::vector<int32_t> shownLost = withUse(map, SectorUse::Lost);
            // A sector has one use on the map, and Boot wins over Lost for a loader that reaches
            // past sector 3. Those the check calls lost are added back, or the lists would differ
            // on such disks.
            for (const int32_t s : withUse(map, SectorUse::Boot))
                if (s > 3 && std::find(lost.begin(), lost.end(), s) != lost.end())
                    shownLost.push_back(s);  // a boot loader's sectors, marked in use
            std::sort(shownLost.begin(), shownLost.end());
            // Only the map's list was sorted, so this also relies on the findings naming lost
            // sectors in ascending order.
            EXPECT_EQ(shownLost, lost);
        }
    }
    // Without this count the test would pass even if every image had been skipped.
    EXPECT_GT(mapped, 20);
}

}  // namespace
}  // namespace korvel::test

// The disk health check: silent on healthy disks of every layout, one kind of finding per kind
// of damage, and the real images.
#include "disk/dos2/disk_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "disk/dos2/directory_walk.h"
#include "disk/probe/file_system_probe.h"
#include "support/crafted_disks.h"
#include "support/disk_fixture.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

using disk::FindingKind;

std::vector<uint8_t> bytes(std::size_t n) {
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7);
    return out;
}

// DOS 2 files in the root (MyDOS files on a disk over 1040 sectors, where links hold plain
// sector numbers), MyDOS files in a subdirectory two levels down, the bitmap written.
DiskImageBuilder healthyDisk(int32_t sectors, int32_t sectorSize) {
    DiskImageBuilder b(sectors, sectorSize);
    const FileOptions root = sectors > 1040 ? FileOptions().mydos() : FileOptions();
    b.addFile("AUTORUN", "SYS", bytes(600), root);
    b.addFile("README", "", bytes(10), root);
    const int32_t games = b.addDirectory("GAMES");
    const int32_t arcade = b.addDirectory("ARCADE", games);
    b.addFile("PACMAN", "COM", bytes(900), FileOptions().inDir(arcade).mydos());
    b.writeBitmap();
    return b;
}

std::vector<FindingKind> kinds(const disk::CheckReport& r) {
    std::vector<FindingKind> out;
    for (const disk::Finding& f : r.findings) out.push_back(f.kind);
    return out;
}

std::string describe(const disk::CheckReport& r) {
    std::string out;
    for (const disk::Finding& f : r.findings) out += disk::findingText(f) + "\n";
    return out;
}

struct Geometry {
    int32_t sectors;
    int32_t sectorSize;
};

class HealthyDisk : public ::testing::TestWithParam<Geometry> {};

TEST_P(HealthyDisk, HasNoFindings) {
    DiskFixture f;
    ASSERT_TRUE(f.open(healthyDisk(GetParam().sectors, GetParam().sectorSize)));
    const disk::CheckReport r = disk::checkDisk(f.disk);
    EXPECT_TRUE(r.healthy()) << describe(r);
    EXPECT_TRUE(r.bitmapChecked);
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(r.directories, 3);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HealthyDisk,
                         ::testing::Values(Geometry{720, 128}, Geometry{720, 256},
                                           Geometry{1440, 256}));

// One kind of damage each, on the healthy 720-sector disk; the findings expected in order.
struct Damage {
    const char* name;
    std::function<void(DiskImageBuilder&)> damage;
    std::vector<FindingKind> expected;
    std::string firstPath;
    std::vector<int32_t> firstSectors;
};

// Sectors of the healthy disk: AUTORUN.SYS 4-8, README 9, GAMES 10-17, ARCADE 18-25,
// PACMAN.COM 26-33 (MyDOS links); the root directory's free slots start at 3.
const std::vector<Damage> kDamages = {
    {"BadStart",
     [](DiskImageBuilder& b) { b.setEntry(361, 3, 0x42, 1, 800, "LOST    DAT"); },
     {FindingKind::BadStart},
     "LOST.DAT",
     {800}},
    {"DirectoryOutside",
     [](DiskImageBuilder& b) { b.setEntry(361, 3, 0x10, 8, 900, "FAR"); },
     {FindingKind::DirectoryOutside},
     "FAR",
     {900}},
    {"DirectoryAtSectorZeroHoldsNothing",
     [](DiskImageBuilder& b) { b.setEntry(361, 3, 0x10, 8, 0, "NULL"); },
     {FindingKind::DirectoryOutside},
     "NULL",
     {0}},
    {"DirectorySharedWithRoot",
     [](DiskImageBuilder& b) { b.setEntry(361, 3, 0x10, 8, 361, "LOOP"); },
     {FindingKind::DirectoryShared},
     "LOOP",
     {361}},
    {"ChainLoop",
     [](DiskImageBuilder& b) { b.setLink(8, 5, 125, 0); },
     {FindingKind::ChainLoop},
     "AUTORUN.SYS",
     {5}},
    {"ChainLeaves",
     [](DiskImageBuilder& b) { b.setLink(8, 1000, 125, 0); },
     {FindingKind::ChainLeaves},
     "AUTORUN.SYS",
     {1000}},
    {"ChainShort",
     [](DiskImageBuilder& b) { b.setEntry(361, 0, 0x42, 7, 4, "AUTORUN SYS"); },
     {FindingKind::ChainShort},
     "AUTORUN.SYS",
     {}},
    {"CountDiffers",
     [](DiskImageBuilder& b) { b.setEntry(361, 0, 0x42, 2, 4, "AUTORUN SYS"); },
     {FindingKind::CountDiffers},
     "AUTORUN.SYS",
     {}},
    {"CrossLink",
     [](DiskImageBuilder& b) { b.setEntry(361, 3, 0x42, 2, 7, "COPY    DAT"); },
     {FindingKind::CrossLink},
     "COPY.DAT",
     {7, 8}},
    {"FileNumber",
     [](DiskImageBuilder& b) { b.setLink(6, 7, 125, 5); },
     {FindingKind::FileNumber},
     "AUTORUN.SYS",
     {6}},
    {"ByteCount",
     [](DiskImageBuilder& b) { b.poke(9, 127, {200}); },
     {FindingKind::ByteCount},
     "README",
     {9}},
    {"UsedMarkedFree",
     [](DiskImageBuilder& b) { b.setBitmapBit(27, true); },
     {FindingKind::UsedMarkedFree, FindingKind::FreeCount},
     "GAMES>ARCADE>PACMAN.COM",
     {27}},
    {"DirectoryMarkedFree",
     [](DiskImageBuilder& b) { b.setBitmapBit(363, true); },
     {FindingKind::UsedMarkedFree, FindingKind::FreeCount},
     "the root directory",
     {363}},
    {"LostSectors",
     [](DiskImageBuilder& b) { b.setBitmapBit(500, false); },
     {FindingKind::LostSectors, FindingKind::FreeCount},
     "",
     {500}},
    {"FreeCount",
     [](DiskImageBuilder& b) { b.setFreeCount(600); },
     {FindingKind::FreeCount},
     "VTOC",
     {360}},
    // README's flag zeroed: README and GAMES are past the end mark and hold their sectors; what
    // lies inside GAMES is not walked.
    {"PastEndMark",
     [](DiskImageBuilder& b) { b.poke(361, 16, {0}); },
     {FindingKind::PastEndMark, FindingKind::LostSectors},
     "",
     {9, 10, 11, 12, 13, 14, 15, 16, 17}},
    // Fourteen more levels below GAMES>ARCADE: the sixteenth is deeper than listings go.
    {"TooDeep",
     [](DiskImageBuilder& b) {
         int32_t parent = 18;  // ARCADE
         for (int i = 0; i < 14; ++i) parent = b.addDirectory("D" + std::to_string(i), parent);
         b.writeBitmap();
     },
     {FindingKind::TooDeep},
     "GAMES>ARCADE>D0>D1>D2>D3>D4>D5>D6>D7>D8>D9>D10>D11>D12>D13",
     {}},
};

class DamagedDisk : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDisk, IsReportedAsSuch) {
    const Damage& d = GetParam();
    DiskImageBuilder b = healthyDisk(720, 128);
    d.damage(b);
    DiskFixture f;
    ASSERT_TRUE(f.open(b));
    const disk::CheckReport r = disk::checkDisk(f.disk);
    ASSERT_EQ(kinds(r), d.expected) << describe(r);
    const disk::Finding& first = r.findings.front();
    EXPECT_EQ(first.path, d.firstPath) << describe(r);
    EXPECT_EQ(first.sectors, d.firstSectors) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDisk, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiskCheck, FindingTextsNameTheProblem) {
    DiskImageBuilder b = healthyDisk(720, 128);
    b.setEntry(361, 3, 0x42, 2, 7, "COPY    DAT");
    b.setEntry(361, 4, 0x42, 5, 4, "TWIN    DAT");
    b.setLink(8, 5, 125, 0);
    DiskFixture f;
    ASSERT_TRUE(f.open(b));
    // COPY.DAT starts inside the loop, TWIN.DAT before it: each loops back to where it met it.
    EXPECT_EQ(describe(disk::checkDisk(f.disk)),
              "AUTORUN.SYS: chain loops back to sector 5 after 5 sectors\n"
              "COPY.DAT: 4 sectors also held by AUTORUN.SYS: 5-8\n"
              "COPY.DAT: chain loops back to sector 7 after 4 sectors\n"
              "TWIN.DAT: 5 sectors also held by AUTORUN.SYS: 4-8\n"
              "TWIN.DAT: chain loops back to sector 5 after 5 sectors\n");
}

// Entries that share one chain are judged by the disk, not by the entries: the chain is
// followed once, the first entry to run into it is named and the others are counted.
TEST(DiskCheck, EntriesSharingAChainAreSummarised) {
    DiskFixture f;
    ASSERT_TRUE(f.open(sharedChainDisk(2000, 4)));
    const disk::CheckReport r = disk::checkDisk(f.disk);
    std::string shared;
    for (const disk::Finding& finding : r.findings)
        if (finding.kind == FindingKind::CrossLink || finding.kind == FindingKind::CrossLinkMore)
            shared += disk::findingText(finding) + "\n";
    EXPECT_EQ(shared,
              "F4.DAT: 1 sector also held by VTOC: 360\n"
              "F4.DAT: 8 sectors also held by the root directory: 361-368\n"
              "F4.DAT: 8 sectors also held by directory D0: 369-376\n"
              "F4.DAT: 8 sectors also held by directory D1: 377-384\n"
              "F4.DAT: 8 sectors also held by directory D2: 385-392\n"
              "F4.DAT: 8 sectors also held by directory D3: 393-400\n"
              "F5.DAT: 1997 sectors also held by F4.DAT: 4-2000\n"
              "... and 314 more entries sharing sectors 4-2000\n");
    EXPECT_EQ(r.files, 316);
}

// Beyond MAX_LISTED_FINDINGS findings of one kind the rest are counted in one line.
TEST(DiskCheck, RepeatedFindingsAreCounted) {
    DiskImageBuilder b = healthyDisk(720, 128);
    for (int d = 0; d < 5; ++d) {
        const int32_t dir = b.addDirectory("BAD" + std::to_string(d));
        for (int32_t slot = 0; slot < 60; ++slot) b.setEntry(dir, slot, 0x42, 1, 9000, "FAR");
    }
    DiskFixture f;
    ASSERT_TRUE(f.open(b));
    const disk::CheckReport r = disk::checkDisk(f.disk);
    const std::vector<FindingKind> found = kinds(r);
    const auto bad = std::count(found.begin(), found.end(), FindingKind::BadStart);
    EXPECT_EQ(bad, disk::MAX_LISTED_FINDINGS);
    ASSERT_EQ(r.findings.back().kind, FindingKind::MoreFindings) << describe(r);
    EXPECT_EQ(disk::findingText(r.findings.back()), "... and 44 more bad_start findings");
}

TEST(DiskCheck, DiskTooSmallForADirectory) {
    DiskFixture f;
    ASSERT_TRUE(f.open(DiskImageBuilder(27, 128)));
    const disk::CheckReport r = disk::checkDisk(f.disk);
    ASSERT_EQ(kinds(r), std::vector<FindingKind>{FindingKind::NoDos});
    EXPECT_EQ(disk::findingText(r.findings[0]), "no DOS 2 directory: the disk has only 27 sectors");
}

TEST(DiskCheck, SectorRangesAreMergedAndCut) {
    EXPECT_EQ(disk::sectorRanges({9, 4, 5, 6, 9, 12, 13}), "4-6, 9, 12-13");
    EXPECT_EQ(disk::sectorRanges({1, 3, 5, 7}, 2), "1, 3, ...");
}

// DOS 2.5 enhanced density: sector 360 maps 0-719, VTOC2 (1024) maps 720-1023 from byte 84
// with its own free count; 720 stays out of use.
DiskImageBuilder enhancedDisk(bool markFileFree) {
    DiskImageBuilder b(1040, 128);
    b.setEntry(361, 0, 0x42, 1, 800, "HIGH    DAT");
    b.setLink(800, 0, 10, 0);
    const std::set<int32_t> used = {0,   1,   2,   3,   360, 361, 362, 363,
                                    364, 365, 366, 367, 368, 720, 800, 1024};
    auto& vtoc = b.sector(360);
    auto& vtoc2 = b.sector(1024);
    std::fill(vtoc.begin() + 10, vtoc.end(), 0);
    int32_t free1 = 0;
    int32_t free2 = 0;
    for (int32_t s = 0; s <= 1023; ++s) {
        const bool free = used.count(s) == 0 || (markFileFree && s == 800);
        if (!free) continue;
        auto& map = s < 720 ? vtoc : vtoc2;
        const int32_t bit = s < 720 ? s : s - 720;
        const std::size_t at = s < 720 ? 10 : 84;
        map[at + static_cast<std::size_t>(bit / 8)] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        ++(s < 720 ? free1 : free2);
    }
    b.setFreeCount(static_cast<uint16_t>(free1));
    b.poke(360, 1, {0xF2, 0x03});  // 1010 usable sectors: the mark of DOS 2.5
    b.poke(1024, 122, {static_cast<uint8_t>(free2), static_cast<uint8_t>(free2 >> 8)});
    return b;
}

TEST(DiskCheck, EnhancedDensityReadsTheSecondVtoc) {
    DiskFixture healthy;
    ASSERT_TRUE(healthy.open(enhancedDisk(false)));
    const disk::CheckReport ok = disk::checkDisk(healthy.disk);
    EXPECT_TRUE(ok.healthy()) << describe(ok);
    EXPECT_TRUE(ok.bitmapChecked);

    DiskFixture damaged;
    ASSERT_TRUE(damaged.open(enhancedDisk(true)));
    const disk::CheckReport r = disk::checkDisk(damaged.disk);
    ASSERT_EQ(kinds(r), std::vector<FindingKind>{FindingKind::UsedMarkedFree}) << describe(r);
    EXPECT_EQ(r.findings[0].sectors, std::vector<int32_t>{800});
}

TEST(DiskCheck, UnknownVtocLayoutIsNotJudged) {
    DiskImageBuilder b = healthyDisk(720, 128);
    b.poke(360, 0, {0x00});  // no DOS 2 code
    DiskFixture f;
    ASSERT_TRUE(f.open(b));
    const disk::CheckReport r = disk::checkDisk(f.disk);
    EXPECT_TRUE(r.healthy()) << describe(r);
    EXPECT_FALSE(r.bitmapChecked);
}

// Random bytes over the directories, links and VTOC of a healthy disk: the walk, the check
// and the file reader always come to an end (and, under the sanitizers, stay in bounds).
TEST(DiskCheck, RandomDamageAlwaysEnds) {
    std::mt19937 rng(7);
    const std::vector<int32_t> targets = {360, 361, 362, 4, 5, 8, 9, 10, 18, 26, 27, 33};
    for (int round = 0; round < 300; ++round) {
        DiskImageBuilder b = healthyDisk(720, 128);
        for (int poke = 0; poke < 12; ++poke) {
            const int32_t sector = targets[rng() % targets.size()];
            const auto offset = static_cast<int32_t>(rng() % 128);
            b.poke(sector, offset, {static_cast<uint8_t>(rng())});
        }
        DiskFixture f;
        ASSERT_TRUE(f.open(b));
        const disk::CheckReport r = disk::checkDisk(f.disk);
        const disk::DirectoryTree tree = disk::walkDirectories(f.disk);
        for (const disk::RawEntry& e : tree.entries) {
            if (!e.isFile()) continue;
            EXPECT_LE(disk::readEntry(f.disk, e).bytes.size(), 720u * 125u);
        }
        for (const disk::Finding& finding : r.findings)
            EXPECT_FALSE(disk::findingText(finding).empty());
    }
}

TEST(DiskCheck, RealImagesAreHealthyExceptTheOneWithAnOpenFile) {
    KORVEL_REQUIRE_TESTDATA();
    int checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(testdataDir() / "images")) {
        const std::string name = e.path().filename().string();
        DiskFixture f;
        f.disk.PCPFAD = (testdataDir() / "images").string();
        if (!f.openExisting(name) || f.disk.SPARTA || f.disk.SEK_MAX < 368) continue;
        // Boot disks keep no DOS tables to check.
        if (disk::probeFileSystem(f.disk).fs == disk::FileSystem::None) continue;
        const disk::CheckReport r = disk::checkDisk(f.disk);
        ++checked;
        if (name != "atari8bitbot_MSBASIC.atr") {
            EXPECT_TRUE(r.healthy()) << name << "\n" << describe(r);
            continue;
        }
        // TEST.TMP was left open for writing (flag 0x43, no sector count) over CIOUSR's sectors.
        EXPECT_EQ(kinds(r),
                  (std::vector<FindingKind>{FindingKind::FileNumber, FindingKind::CountDiffers,
                                            FindingKind::CrossLink}))
            << describe(r);
    }
    EXPECT_GE(checked, 20);
}

}  // namespace
}  // namespace korvel::test

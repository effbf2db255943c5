// DiskEditor::repair on each kind of damage it may fix, and on damage it must leave alone.
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace korvel::test {
namespace {

using disk::RepairKind;

// A DOS 2.0S disk with two files: A (3 sectors from 4) and B (2 sectors from 7), slots 0, 1.
disk::DiskImage twoFiles() {
    auto e = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::Dos2, 128, 720),
                                      disk::Container::Atr);
    EXPECT_FALSE(e.put("", nameOf("A"), pattern(300), false));
    EXPECT_FALSE(e.put("", nameOf("B"), pattern(200, 9), false));
    return *disk::parseImage(e.bytes(), false);
}

std::vector<RepairKind> kindsOf(const std::vector<disk::RepairChange>& changes) {
    std::vector<RepairKind> out;
    for (const auto& c : changes) out.push_back(c.kind);
    return out;
}

TEST(DiskRepair, FixesWhatNeedsNoGuessing) {
    const struct {
        const char* what;
        void (*damage)(disk::DiskImage&);
        std::vector<RepairKind> expected;
    } cases[] = {
        {"bitmap of a file's sectors marked free",
         [](disk::DiskImage& d) { d.sector(360)[10] = 0x0F; },  // sectors 4-7 free
         {RepairKind::MarkedUsed}},
        {"lost sectors and a wrong free count",
         [](disk::DiskImage& d) {
             d.sector(360)[20] = 0;  // sectors 80-87 in use
             d.sector(360)[3] = 1;
         },
         {RepairKind::MarkedFree, RepairKind::FreeCount}},
        {"sector count",
         [](disk::DiskImage& d) { d.sector(361)[1] = 7; },
         {RepairKind::SectorCount}},
        {"left open", [](disk::DiskImage& d) { d.sector(361)[16] = 0x43; }, {RepairKind::Closed}},
        {"file number",
         [](disk::DiskImage& d) { d.sector(5)[125] = (5 << 2) | 0; },
         {RepairKind::FileNumber}},
    };
    for (const auto& c : cases) {
        disk::DiskImage image = twoFiles();
        c.damage(image);
        auto e = openEditor(disk::imageBytes(image));
        const auto changes = e.repair();
        EXPECT_EQ(kindsOf(changes), c.expected) << c.what;
        const auto after = disk::checkImage(e.image());
        EXPECT_TRUE(after.healthy()) << c.what << "\n" << findings(after);
        EXPECT_EQ(readBack(e.image(), "A"), pattern(300)) << c.what;
        EXPECT_EQ(readBack(e.image(), "B"), pattern(200, 9)) << c.what;
    }
}

// DOS 2.5 flags its files 0x03 (0x23 locked): bit 0 there is no open file to close.
TEST(DiskRepair, LeavesDos25FileFlagsAsTheyAre) {
    for (const uint8_t flag : {0x03, 0x23}) {
        disk::DiskImage image = twoFiles();
        image.sector(361)[0] = flag;
        auto e = openEditor(disk::imageBytes(image));
        EXPECT_TRUE(e.repair().empty()) << int(flag);
        EXPECT_EQ(e.image().sector(361)[0], flag);
        EXPECT_EQ(readBack(e.image(), "A"), pattern(300)) << int(flag);
    }
}

TEST(DiskRepair, LeavesCrossLinksAndBrokenChainsAlone) {
    disk::DiskImage image = twoFiles();
    image.sector(361)[16 + 3] = 4;  // B starts at A's first sector: a cross-link
    image.sector(5)[126] = 0;       // A ends after its second sector (count says 3)
    image.sector(5)[125] &= 0xFC;
    auto e = openEditor(disk::imageBytes(image));
    const auto before = disk::checkImage(e.image());
    const auto changes = e.repair();
    for (const auto& c : changes)
        EXPECT_TRUE(c.kind == RepairKind::MarkedFree || c.kind == RepairKind::FreeCount)
            << static_cast<int>(c.kind) << " " << c.path;
    for (int32_t s : {4, 5, 6}) {  // the sectors of both stay in use, their bytes untouched
        EXPECT_TRUE(std::equal(e.image().sector(s).begin(), e.image().sector(s).end(),
                               image.sector(s).begin()));
    }
    const auto after = disk::checkImage(e.image());
    EXPECT_FALSE(after.healthy());
    EXPECT_FALSE(disk::worseThan(after, before)) << findings(after);
}

// Two files share sectors: deleting one frees only what the other does not hold, the other's
// wrong file numbers that then show are old damage, and a repair sets them.
TEST(DiskRepair, DeletingOneOfTwoCrossLinkedFilesLeavesTheOtherWhole) {
    disk::DiskImage image = twoFiles();
    image.sector(6)[125] = (0 << 2) | 0;  // A's last sector links on into B's chain:
    image.sector(6)[126] = 7;             // A is 4-6 then 7-8, B is 7-8
    image.sector(361)[1] = 5;
    auto e = openEditor(disk::imageBytes(image));
    const auto before = disk::checkImage(e.image());
    const int32_t free = e.freeSectors();
    ASSERT_FALSE(e.remove("B"));
    EXPECT_EQ(e.freeSectors(), free);  // 7 and 8 are still A's
    EXPECT_FALSE(disk::worseThan(disk::checkImage(e.image()), before));
    EXPECT_EQ(kindsOf(e.repair()), std::vector<RepairKind>{RepairKind::FileNumber});
    const auto after = disk::checkImage(e.image());
    EXPECT_TRUE(after.healthy()) << findings(after);
    auto expected = pattern(300);
    const auto b = pattern(200, 9);
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(readBack(e.image(), "A"), expected);
}

// "Worse" is about what is damaged, not which entry the check blames: replacing one of two
// files that share sectors moves the findings on those sectors to the other file.
TEST(DiskRepair, WorseMeansNewDamageNotNewBlame) {
    using disk::FindingKind;
    const auto report = [](std::vector<disk::Finding> findings) {
        disk::CheckReport r;
        r.findings = std::move(findings);
        return r;
    };
    const auto before = report({{FindingKind::UsedMarkedFree, "NEW.DAT", "", {310, 544}, 0, 0},
                                {FindingKind::CrossLink, "M.DAT", "NEW.DAT", {36}, 0, 0},
                                {FindingKind::ChainShort, "M.DAT", "", {}, 3, 2}});
    const struct {
        const char* what;
        disk::CheckReport after;
        bool worse;
    } cases[] = {
        {"blamed on others",
         report({{FindingKind::UsedMarkedFree, "L.DAT", "", {310}, 0, 0},
                 {FindingKind::UsedMarkedFree, "M.DAT", "", {544}, 0, 0},
                 {FindingKind::ChainShort, "M.DAT", "", {}, 3, 2}}),
         false},
        {"file numbers where two files shared",
         report({{FindingKind::FileNumber, "M.DAT", "", {36}, 5, 1}}), false},
        {"a sector newly marked free",
         report({{FindingKind::UsedMarkedFree, "NEW.DAT", "", {310, 545}, 0, 0}}), true},
        {"one more short chain",
         report({{FindingKind::ChainShort, "M.DAT", "", {}, 3, 2},
                 {FindingKind::ChainShort, "N.DAT", "", {}, 3, 1}}),
         true},
        {"a new kind", report({{FindingKind::LostSectors, "", "", {5}, 0, 0}}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(disk::worseThan(c.after, before), c.worse) << c.what;
}

}  // namespace
}  // namespace korvel::test

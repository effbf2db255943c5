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

// A DOS 2.0S disk of four files: A.DAT (sectors 4-9), then B.DAT, C.DAT and D.DAT of 36 sectors
// each (10-45, 46-81, 82-117), in slots 0-3 of sector 361; or the same four files in the MyDOS
// subdirectory GAMES.
struct FourFiles {
    std::vector<uint8_t> bytes;
    int32_t directory = 361;  // the first sector of the directory holding them
};

FourFiles fourFiles(bool inSubdirectory) {
    const auto kind = inSubdirectory ? disk::DosKind::MyDos : disk::DosKind::Dos2;
    auto e = disk::DiskEditor::format(*disk::layoutFor(kind, 128, 720), disk::Container::Atr);
    FourFiles out;
    const std::string dir = inSubdirectory ? "GAMES" : "";
    if (inSubdirectory) {
        disk::EditDone made;
        EXPECT_FALSE(e.makeDirectory(dir, &made));
        out.directory = made.first;
    }
    EXPECT_FALSE(e.put(dir, nameOf("A.DAT"), pattern(700), false));
    for (const char* name : {"B.DAT", "C.DAT", "D.DAT"})
        EXPECT_FALSE(e.put(dir, nameOf(name), pattern(36 * 125, name[0]), false));
    out.bytes = e.bytes();
    return out;
}

// Byte `at` of directory slot `slot` in the image file.
std::size_t slotByte(const FourFiles& f, int32_t slot, int32_t at) {
    return 16 + static_cast<std::size_t>(f.directory - 1) * 128 + slot * 16 + at;
}

// One damaged directory byte hides every entry after it: DOS stops at a zero flag. The hidden
// files' sectors are never freed (so nothing is written over them), and repair lists them again
// where their chains are whole and their names valid and unique; otherwise they stay hidden,
// in use, and named by the check.
TEST(DiskRepair, KeepsAndRestoresFilesPastTheDirectoryEndMark) {
    const struct {
        const char* what;
        bool inSubdirectory;
        void (*damage)(const FourFiles&, std::vector<uint8_t>&);
        std::vector<std::string> restored;
        std::string hidden;  // the check's names of the entries still past the end mark
    } cases[] = {
        {"the second entry's flag zeroed",
         false,
         [](const FourFiles&, std::vector<uint8_t>&) {},
         {"B.DAT", "C.DAT", "D.DAT"},
         ""},
        {"the same in a MyDOS subdirectory",
         true,
         [](const FourFiles&, std::vector<uint8_t>&) {},
         {"GAMES>B.DAT", "GAMES>C.DAT", "GAMES>D.DAT"},
         ""},
        {"B's name is no DOS name",
         false,
         [](const FourFiles& f, std::vector<uint8_t>& b) { b[slotByte(f, 1, 5)] = '1'; },
         {},
         "C.DAT, D.DAT"},
        {"B's name is A's",
         false,
         [](const FourFiles& f, std::vector<uint8_t>& b) { b[slotByte(f, 1, 5)] = 'A'; },
         {},
         "A.DAT, C.DAT, D.DAT"},
        {"B's chain leaves the disk",
         false,
         [](const FourFiles&, std::vector<uint8_t>& b) { b[16 + 10 * 128 + 125] = (1 << 2) | 3; },
         {},
         "B.DAT, C.DAT, D.DAT"},
        // Listing B again would list C behind it: both stay hidden.
        {"C's chain runs into A's",
         false,
         [](const FourFiles&, std::vector<uint8_t>& b) {
             b[16 + 80 * 128 + 126] = 4;  // sector 81 links to 4
         },
         {},
         "B.DAT, C.DAT, D.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FourFiles f = fourFiles(c.inSubdirectory);
        std::vector<uint8_t> bytes = f.bytes;
        bytes[slotByte(f, 1, 0)] = 0;  // B's flag: the directory ends before B for DOS
        c.damage(f, bytes);
        auto e = openEditor(bytes);
        const auto before = disk::checkImage(e.image());
        if (&c == &cases[0]) {
            ASSERT_EQ(before.findings.size(), 1u) << findings(before);
            EXPECT_EQ(disk::findingText(before.findings[0]),
                      "3 files past the directory's end mark: B.DAT, C.DAT, D.DAT");
        }
        std::vector<std::string> restored;
        for (const auto& change : e.repair())
            if (change.kind == RepairKind::Restored) restored.push_back(change.path);
        EXPECT_EQ(restored, c.restored);
        const auto after = disk::checkImage(e.image());
        std::string hidden;
        for (const auto& finding : after.findings)
            if (finding.kind == disk::FindingKind::PastEndMark) hidden = finding.other;
        EXPECT_EQ(hidden, c.hidden) << findings(after);
        EXPECT_FALSE(disk::worseThan(after, before)) << findings(after);
        for (const std::string& path : c.restored)
            EXPECT_EQ(readBack(e.image(), path),
                      pattern(36 * 125, static_cast<uint8_t>(path[path.size() - 5])));
        // Whatever was restored, no file's sector is free or written over: a new file (which
        // may take the slot of a hidden entry, as DOS would) goes elsewhere.
        ASSERT_FALSE(e.put("", nameOf("NEW"), pattern(120 * 125), false));
        EXPECT_FALSE(disk::worseThan(disk::checkImage(e.image()), before));
        for (int32_t s = 4; s <= 720; ++s) {
            const bool directory =
                (s >= 360 && s <= 368) || (s >= f.directory && s < f.directory + 8);
            const auto was =
                std::span(bytes).subspan(16 + static_cast<std::size_t>(s - 1) * 128, 128);
            const bool blank =
                std::all_of(was.begin(), was.end(), [](uint8_t b) { return b == 0; });
            if (!directory && !blank) {
                EXPECT_TRUE(std::equal(was.begin(), was.end(), e.image().sector(s).begin())) << s;
            }
        }
    }
}

}  // namespace
}  // namespace korvel::test

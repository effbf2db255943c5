// The VTOC of every disk size the writer offers, DOS 2.5's sector 720 and file flags, the free
// count DOS reports, and repairs that must keep a file's data.
#include <gtest/gtest.h>

#include "disk/dos2/dos_free_count.h"
#include "edit_fixture.h"

namespace korvel::test {
namespace {

using disk::DosKind;
using disk::RepairKind;

int32_t word(std::span<const uint8_t> b, std::size_t at) {
    return b[at] + 256 * b[at + 1];
}

// MyDOS's code byte and VTOC size as its own builder writes them and listers expect them
// (V = 1 + (sectors + 80) / bits per sector, even on 128-byte sectors; total = sectors - 11 - V).
TEST(MyDosLayout, EverySizeHasTheCodeAndTotalListersExpectAndHoldsAWholeDiskFile) {
    const struct {
        int32_t sectors, size;
        uint8_t code;
        int32_t total;
    } cases[] = {
        {720, 128, 2, 708},      {1040, 128, 3, 1027},    {1440, 128, 3, 1427},
        {2000, 128, 4, 1985},    {4000, 128, 4, 3985},    {8000, 128, 6, 7981},
        {16384, 128, 11, 16355}, {32767, 128, 19, 32722}, {65535, 128, 35, 65458},
        {720, 256, 2, 708},      {1040, 256, 3, 1028},    {1440, 256, 3, 1428},
        {2000, 256, 4, 1987},    {4000, 256, 4, 3987},    {8000, 256, 6, 7985},
        {16384, 256, 11, 16364}, {32767, 256, 19, 32739}, {65535, 256, 35, 65491},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sectors) + " x " + std::to_string(c.size));
        auto e = disk::DiskEditor::format(*disk::layoutFor(DosKind::MyDos, c.size, c.sectors),
                                          disk::Container::Atr);
        const auto vtoc = e.image().sector(360);
        EXPECT_EQ(vtoc[0], c.code);
        EXPECT_EQ(word(vtoc, 1), c.total);
        EXPECT_EQ(e.dosFreeSectors(), c.total);
        ASSERT_EQ(e.freeSectors(), c.total);
        const auto data = pattern(static_cast<std::size_t>(c.total) * (c.size - 3));
        ASSERT_FALSE(e.put("", nameOf("ALL.DAT"), data, false));
        EXPECT_EQ(e.dosFreeSectors(), 0);
        // Read back as a stranger would: the DOS told from the VTOC, the check judging the
        // bitmap, the file through the disk reader.
        const auto image = disk::parseImage(e.bytes(), false);
        ASSERT_TRUE(image);
        EXPECT_EQ(disk::detectDos(*image), DosKind::MyDos);
        const auto report = disk::checkImage(*image);
        EXPECT_TRUE(report.bitmapChecked);
        EXPECT_TRUE(report.healthy()) << findings(report);
        EXPECT_EQ(readBack(*image, "ALL.DAT"), data);
    }
}

disk::DiskEditor blankDos25() {
    return disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos25, 128, 1040),
                                    disk::Container::Atr);
}

TEST(Dos25, Sector720StaysUsedAndFilesAbove719CarryDos25sFlag) {
    auto e = blankDos25();
    EXPECT_EQ(e.image().sector(1024)[84], 0x7F);
    EXPECT_EQ(e.dosFreeSectors(), 1010);  // 707 in sector 360, 303 in sector 1024
    ASSERT_FALSE(e.put("", nameOf("LOW.DAT"), pattern(100), false));
    ASSERT_FALSE(e.put("", nameOf("HIGH.DAT"), pattern(800 * 125), false));
    EXPECT_EQ(e.dosFreeSectors(), 1010 - 801);
    const auto dir = e.image().sector(361);
    EXPECT_EQ(dir[0], 0x42);   // below 720: DOS 2.0 may take it
    EXPECT_EQ(dir[16], 0x03);  // above 719: DOS 2.5's own
    ASSERT_FALSE(e.setLocked("HIGH.DAT", true));
    EXPECT_EQ(e.image().sector(361)[16], 0x23);
    EXPECT_EQ(e.image().sector(1024)[84] & 0x80, 0);  // 720 used
    EXPECT_EQ(readBack(e.image(), "HIGH.DAT"), pattern(800 * 125));
    EXPECT_TRUE(disk::checkImage(e.image()).healthy());
}

TEST(Dos25, RepairMarks720UsedAndFlagsFilesAbove719) {
    auto e = blankDos25();
    ASSERT_FALSE(e.put("", nameOf("HIGH.DAT"), pattern(800 * 125), false));
    auto image = e.image();
    image.sector(1024)[84] |= 0x80;  // 720 free, as another builder leaves it
    image.sector(361)[0] = 0x42;
    auto damaged = openEditor(disk::imageBytes(image));
    const auto changes = damaged.repair();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, RepairKind::FileFlag);
    EXPECT_EQ(changes[1].kind, RepairKind::MarkedUsed);
    EXPECT_EQ(changes[1].sectors, std::vector<int32_t>{720});
    EXPECT_EQ(damaged.image().sector(1024)[84] & 0x80, 0);
    EXPECT_EQ(damaged.image().sector(361)[0], 0x03);
}

// A change moves the VTOC's count by what it takes and frees, as DOS does, also when the
// count was wrong; the disk-full message then says the bitmap is damaged.
TEST(FreeCount, ChangesMoveTheCountRepairRecountsIt) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 128, 720), disk::Container::Atr);
    ASSERT_FALSE(e.put("", nameOf("ONE.DAT"), pattern(10), false));
    auto image = e.image();
    image.sector(360)[3] = 1;  // 1 free, says the damaged count (706 are)
    image.sector(360)[4] = 0;
    auto damaged = openEditor(disk::imageBytes(image));
    ASSERT_FALSE(damaged.remove("ONE.DAT"));
    EXPECT_EQ(damaged.dosFreeSectors(), 2);
    const auto error = damaged.put("", nameOf("BIG.DAT"), pattern(10 * 125), false);
    EXPECT_EQ(error.kind, disk::EditErrorKind::None);
    EXPECT_EQ(damaged.dosFreeSectors(), 0);  // no lower than DOS can count
    const auto full = damaged.put("", nameOf("HUGE.DAT"), pattern(1000 * 125), false);
    EXPECT_EQ(full.kind, disk::EditErrorKind::DiskFull);
    EXPECT_EQ(full.available, 0);
    EXPECT_TRUE(full.bitmapDamaged);
    damaged.repair();
    EXPECT_EQ(damaged.dosFreeSectors(), 707 - 10);
}

// BIG.DAT's chain ends after 2 of its 6 sectors; the other 4 still hold its bytes.
TEST(Repair, ACutChainKeepsItsCountAndTheSectorsThatHoldTheRest) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 128, 720), disk::Container::Atr);
    ASSERT_FALSE(e.put("", nameOf("BIG.DAT"), pattern(6 * 125), false));  // sectors 4-9
    auto image = e.image();
    image.sector(5)[125] &= 0xFC;
    image.sector(5)[126] = 0;
    auto cut = openEditor(disk::imageBytes(image));
    const auto changes = cut.repair();
    for (const auto& c : changes)
        EXPECT_NE(c.kind, RepairKind::MarkedFree) << disk::sectorRanges(c.sectors);
    EXPECT_EQ(word(cut.image().sector(361), 1), 6);
    ASSERT_FALSE(cut.put("", nameOf("NEXT.DAT"), pattern(300), false));
    for (int32_t s = 6; s <= 9; ++s)
        EXPECT_TRUE(std::equal(image.sector(s).begin(), image.sector(s).end(),
                               cut.image().sector(s).begin()))
            << s;
    // A second repair sees the same cut file and frees nothing either.
    for (const auto& c : cut.repair()) EXPECT_NE(c.kind, RepairKind::MarkedFree);
}

TEST(Repair, AZeroedVtocGetsTheCodeAndTotalOfTheDosNamed) {
    for (const auto& [kind, size, count, code, total] :
         {std::tuple{DosKind::Dos2, 128, 720, 2, 707},
          std::tuple{DosKind::Dos25, 128, 1040, 2, 1010},
          std::tuple{DosKind::MyDos, 256, 16384, 11, 16364}}) {
        auto e =
            disk::DiskEditor::format(*disk::layoutFor(kind, size, count), disk::Container::Atr);
        ASSERT_FALSE(e.put("", nameOf("A.DAT"), pattern(5000), false));
        auto image = e.image();
        for (int32_t s = 360 - e.layout().vtocSectors + 1; s <= 360; ++s)
            std::fill(image.sector(s).begin(), image.sector(s).end(), 0);
        disk::EditError error;
        auto zeroed = disk::DiskEditor::open(disk::imageBytes(image), false, kind, error);
        ASSERT_TRUE(zeroed);
        zeroed->repair();
        EXPECT_EQ(zeroed->image().sector(360)[0], code);
        EXPECT_EQ(word(zeroed->image().sector(360), 1), total);
        const auto again = disk::parseImage(zeroed->bytes(), false);
        EXPECT_EQ(disk::detectDos(*again), kind);
        const auto report = disk::checkImage(*again);
        EXPECT_TRUE(report.healthy()) << findings(report);
        EXPECT_EQ(readBack(*again, "A.DAT"), pattern(5000));
    }
}

}  // namespace
}  // namespace korvel::test

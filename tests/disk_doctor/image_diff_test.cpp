// Comparing two images: the same disk is the same, a changed copy differs in exactly the
// sectors and files that were changed.
#include "disk/doctor/image_diff.h"

#include <gtest/gtest.h>

#include "disk/dos2/disk_check.h"
#include "disk_doctor/doctor_disks.h"

namespace korvel::test {
namespace {

using Kind = disk::FileChange::Kind;

// The files take 3, 5 and 2 sectors, put one after another on an empty disk.
disk::DiskEditor sample() {
    disk::DiskEditor e = blankDos2();
    put(e, "A.DAT", 375, 1);
    put(e, "B.DAT", 625, 2);
    put(e, "C.DAT", 250, 3);
    return e;
}

TEST(ImageDiff, ADiskIsTheSameAsItself) {
    const disk::DiskEditor e = sample();
    // Each OpenDisk keeps its own copy of the image, so the two share no bytes.
    OpenDisk a(e), b(e);
    const disk::ImageDiff d = disk::diffDisks(*a.disk, *b.disk);
    EXPECT_TRUE(d.same());
    EXPECT_TRUE(d.sectors.empty());
}

TEST(ImageDiff, NamesTheChangedSectorsAndFiles) {
    disk::DiskEditor e = sample();
    // This copy is taken before the edits and stays the old state; the second one below holds the
    // new state.
    OpenDisk a(e);
    ASSERT_FALSE(e.remove("A.DAT"));
    ASSERT_FALSE(e.setLocked("C.DAT", true));
    put(e, "D.DAT", 10, 9);  // takes A's first sector
    OpenDisk b(e);
    // B's third sector, byte 7 of the sector (file offset 2 * 125 + 7).
    disk::SectorHolders holders;
    disk::checkDisk(*b.disk, holders);
    // Counting B's sectors by rising number finds the third of its chain, because the file was
    // written to an empty disk in ascending order.
    int32_t bThird = 0, seen = 0;
    for (int32_t s = 1; s <= 720 && !bThird; ++s)
        if (holders.holderOf(s) >= 0 && holders.tree.displayPath(holders.holderOf(s)) == "B.DAT" &&
            ++seen == 3)
            bThird = s;
    // Flipping every bit makes sure the byte differs whatever it held. The size and entry of B
    // stay as they were, so only its contents can report the change.
    b.sector(bThird)[7] ^= 0xFF;
    const disk::ImageDiff d = disk::diffDisks(*a.disk, *b.disk);
    EXPECT_FALSE(d.same());
    ASSERT_EQ(d.files.size(), 4u);
    EXPECT_EQ(d.files[0].path, "A.DAT");
    EXPECT_EQ(d.files[0].kind, Kind::OnlyInA);
    EXPECT_EQ(d.files[1].path, "B.DAT");
    EXPECT_EQ(d.files[1].kind, Kind::Changed);
    EXPECT_TRUE(d.files[1].contentsDiffer);
    EXPECT_EQ(d.files[1].firstDifference, 2 * 125 + 7);
    EXPECT_EQ(d.files[1].bytesA, 625);
    EXPECT_EQ(d.files[2].path, "C.DAT");
    EXPECT_FALSE(d.files[2].contentsDiffer);
    EXPECT_TRUE(d.files[2].lockedB);
    EXPECT_FALSE(d.files[2].lockedA);
    EXPECT_EQ(d.files[3].path, "D.DAT");
    EXPECT_EQ(d.files[3].kind, Kind::OnlyInB);
    // VTOC, the directory sector, A's first sector (now D's) and B's third.
    std::vector<int32_t> expected{360, 361, bThird};
    // Any other sector whose raw bytes differ is added from the images themselves, so the exact
    // sector D got need not be written down here.
    for (int32_t s = 1; s <= 720; ++s)
        if (s != bThird && s != 360 && s != 361 &&
            !std::equal(a.sector(s).begin(), a.sector(s).end(), b.sector(s).begin()))
            expected.push_back(s);
    // The diff lists sectors in ascending order, while `expected` was filled out of order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(d.sectors, expected);
    // Since part of `expected` is computed, this bound keeps the edits from touching far more
    // sectors than intended without notice.
    EXPECT_LE(d.sectors.size(), 5u);
}

TEST(ImageDiff, DisksOfOtherSizesDiffer) {
    OpenDisk a(sample());
    disk::DiskEditor bigger = blankDos2(1040, 128, disk::DosKind::Dos25);
    OpenDisk b(bigger);
    const disk::ImageDiff d = disk::diffDisks(*a.disk, *b.disk);
    EXPECT_FALSE(d.same());
    EXPECT_EQ(d.sectorsA, 720);
    EXPECT_EQ(d.sectorsB, 1040);
    // The larger disk is blank, so the three files come from the first one.
    EXPECT_EQ(d.files.size(), 3u);
}

}  // namespace
}  // namespace korvel::test

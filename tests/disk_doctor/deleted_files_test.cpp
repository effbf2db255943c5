// Deleted files: how much of a deleted chain is provably the file's, and bringing a whole one
// back through the disk writer (the disk healthy after, the bytes as they were).
#include "disk/doctor/deleted_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_edit_check.h"
#include "disk_doctor/doctor_disks.h"

namespace korvel::test {
namespace {

using disk::DeletedStop;
using disk::Recovery;

// A (3 sectors), B (5 sectors), C (2 sectors); B deleted as DOS deletes.
disk::DiskEditor diskWithDeletedB() {
    // The sizes are exact multiples of the 125 data bytes a sector holds, so the last sector of
    // each file is full and a test can relink it with a count of 125. The edit calls return an
    // error that is false on success, hence EXPECT_FALSE.
    disk::DiskEditor e = blankDos2();
    put(e, "A.DAT", 375, 1);
    put(e, "B.DAT", 625, 2);
    put(e, "C.DAT", 250, 3);
    EXPECT_FALSE(e.remove("B.DAT"));
    return e;
}

// The check has to run first: it fills `holders` with the sectors live files own, and the search
// needs that to tell a deleted chain's sectors from ones taken since.
std::vector<disk::DeletedFile> deletedOn(const disk::AtariDisk& d) {
    disk::SectorHolders holders;
    disk::checkDisk(d, holders);
    return disk::findDeletedFiles(d, holders);
}

// The bitmap starts at byte 10 of sector 360, one bit a sector, highest bit first, and a set bit
// means free. Sector 600 is bit 0x80 of byte 10 + 75 = 85.
void setVtocBit(OpenDisk& o, int32_t s, bool free) {
    auto vtoc = o.sector(360);
    const auto bit = static_cast<uint8_t>(0x80 >> (s % 8));
    auto& byte = vtoc[static_cast<std::size_t>(10 + s / 8)];
    byte = static_cast<uint8_t>(free ? byte | bit : byte & ~bit);
}

// One way to damage B's deleted chain, with the verdict expected from the next search.
struct Damage {
    const char* name;
    // Pokes the disk; `b` are B's five sectors in chain order, `slot` its file number.
    std::function<void(OpenDisk&, const std::vector<int32_t>& b, int32_t slot)> poke;
    Recovery recovery;
    DeletedStop stop;
    std::size_t provable;  // sectors provably B's
    // With -1 the stop sector is left unchecked, as for a chain that merely ends early.
    int stopAt;            // index in b of the sector named as the stop, -1 for none
};

TEST(DeletedFiles, ProveOnlyWhatIsTheFiles) {
    // A bad sector ends the proof before itself: a wrong file number in b[3] leaves three sectors,
    // a bad count in b[0] none. A loop is found after b[1], so two stay provable and the sector
    // named is b[0], the one met again. With MarkedUsed and Long all five sectors are still
    // listed, yet the file is only Partial, so the length of the list alone does not tell a whole
    // file.
    const std::vector<Damage> cases = {
        {"untouched", [](OpenDisk&, auto&, int32_t) {}, Recovery::Whole, DeletedStop::None, 5, -1},
        {"fourth sector carries another file number",
         [](OpenDisk& o, auto& b, int32_t slot) { o.link(b[3], slot + 1, b[4], 125); },
         Recovery::Partial, DeletedStop::FileNumber, 3, 3},
        {"chain cut after three sectors",
         [](OpenDisk& o, auto& b, int32_t slot) { o.link(b[2], slot, 0, 125); }, Recovery::Partial,
         DeletedStop::Short, 3, -1},
        {"second sector links back to the first",
         [](OpenDisk& o, auto& b, int32_t slot) { o.link(b[1], slot, b[0], 125); },
         Recovery::Partial, DeletedStop::Loops, 2, 0},
        {"first sector's byte count too large",
         [](OpenDisk& o, auto& b, int32_t slot) { o.link(b[0], slot, b[1], 200); }, Recovery::None,
         DeletedStop::ByteCount, 0, 0},
        {"VTOC marks a sector in use",
         [](OpenDisk& o, auto& b, int32_t) { setVtocBit(o, b[2], false); }, Recovery::Partial,
         DeletedStop::MarkedUsed, 5, -1},
        {"chain runs past the entry's count",
         [](OpenDisk& o, auto& b, int32_t slot) { o.link(b[4], slot, 700, 125); },
         Recovery::Partial, DeletedStop::Long, 5, -1},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own disk, so no damage carries over to the next.
        OpenDisk o(diskWithDeletedB());
        const auto before = deletedOn(*o.disk);
        ASSERT_EQ(before.size(), 1u);
        ASSERT_EQ(before[0].path, "B.DAT");
        ASSERT_EQ(before[0].sectors.size(), 5u);
        // The chain is read before the poke, because afterwards the search may list only part of
        // it and the expected prefix could not be built.
        const std::vector<int32_t> b = before[0].sectors;
        c.poke(o, b, before[0].slot);
        // No reopen is needed: the second search sees the poked bytes through the same view.
        const auto found = deletedOn(*o.disk);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].recovery, c.recovery);
        EXPECT_EQ(found[0].stop, c.stop);
        EXPECT_EQ(found[0].sectors, std::vector<int32_t>(b.begin(), b.begin() + c.provable));
        if (c.stopAt >= 0) {
            EXPECT_EQ(found[0].stopSector, b[static_cast<std::size_t>(c.stopAt)]);
        }
    }
}

TEST(DeletedFiles, ASectorTakenByANewFileIsNotTheDeletedOnes) {
    disk::DiskEditor e = diskWithDeletedB();
    // D takes A's slot and sectors (DOS gives out the lowest free ones) and B's first one.
    ASSERT_FALSE(e.remove("A.DAT"));
    // 500 bytes need four sectors: the three A gave back and then B's first. D's entry also
    // replaces A's deleted one, so B is the only deleted file left to find.
    put(e, "D.DAT", 500, 4);
    OpenDisk o(e);
    const auto found = deletedOn(*o.disk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].recovery, Recovery::None);
    EXPECT_EQ(found[0].stop, DeletedStop::Held);
    // The very first sector is held by D, so nothing is provable and the stop is the start of the
    // chain.
    EXPECT_EQ(found[0].stopSector, found[0].start);
    EXPECT_TRUE(disk::deletedFileBytes(*o.disk, found[0]).empty());
}

TEST(DeletedFiles, PartialBytesAreTheProvableSectorsData) {
    OpenDisk o(diskWithDeletedB());
    auto found = deletedOn(*o.disk);
    // A next link of 0 ends the chain after the third sector, which leaves 3 * 125 = 375 provable
    // bytes.
    o.link(found[0].sectors[2], found[0].slot, 0, 125);
    found = deletedOn(*o.disk);
    const auto want = patterned(625, 2);
    EXPECT_EQ(disk::deletedFileBytes(*o.disk, found[0]),
              std::vector<uint8_t>(want.begin(), want.begin() + 375));
}

// The bytes of the file named `path` on the editor's disk.
std::vector<uint8_t> fileBytes(const disk::DiskEditor& e, const std::string& path) {
    OpenDisk o(e);
    const disk::DirectoryTree tree = disk::walkDirectories(*o.disk);
    for (std::size_t i = 0; i < tree.entries.size(); ++i)
        if (tree.displayPath(static_cast<int32_t>(i)) == path)
            return disk::readEntry(*o.disk, tree.entries[i]).bytes;
    // This failure does not end the test; the empty result then also fails the caller's
    // comparison.
    ADD_FAILURE() << "no " << path;
    return {};
}

TEST(Undelete, BringsTheFileBackWholeAndTheDiskStaysHealthy) {
    disk::DiskEditor e = diskWithDeletedB();
    const int32_t freeBefore = e.freeSectors();
    // The temporary disk lives until the end of this statement, so only the slot number is copied
    // out of it.
    const int32_t slot = deletedOn(*OpenDisk(e).disk)[0].slot;
    disk::EditDone done;
    // The null name asks for the file's own name back; the slot, not the name, picks the entry.
    ASSERT_FALSE(e.undelete("", slot, nullptr, &done));
    EXPECT_EQ(done.path, "B.DAT");
    EXPECT_EQ(done.sectors, 5);
    EXPECT_EQ(e.freeSectors(), freeBefore - 5);
    EXPECT_TRUE(disk::checkImage(e.image()).healthy());
    EXPECT_EQ(fileBytes(e, "B.DAT"), patterned(625, 2));
    EXPECT_TRUE(deletedOn(*OpenDisk(e).disk).empty());
}

TEST(Undelete, ATakenNameNeedsAnotherOne) {
    disk::DiskEditor e = diskWithDeletedB();
    // C now bears the name B.DAT while B's deleted entry still holds it too. The same slot is
    // refused under its old name and accepted under another, and the live B.DAT must keep C's 250
    // bytes.
    ASSERT_FALSE(e.rename("C.DAT", nameOf("B.DAT")));
    const int32_t slot = deletedOn(*OpenDisk(e).disk)[0].slot;
    EXPECT_EQ(e.undelete("", slot, nullptr).kind, disk::EditErrorKind::Exists);
    const disk::AtariName other = nameOf("B2.DAT");
    ASSERT_FALSE(e.undelete("", slot, &other));
    EXPECT_TRUE(disk::checkImage(e.image()).healthy());
    EXPECT_EQ(fileBytes(e, "B2.DAT"), patterned(625, 2));
    EXPECT_EQ(fileBytes(e, "B.DAT"), patterned(250, 3));
}

TEST(Undelete, RefusesAChainNotWhollyTheFilesAndChangesNothing) {
    disk::DiskEditor e = diskWithDeletedB();
    ASSERT_FALSE(e.remove("A.DAT"));
    put(e, "D.DAT", 500, 4);
    const auto deleted = deletedOn(*OpenDisk(e).disk);
    ASSERT_EQ(deleted.size(), 1u);
    const int32_t slot = deleted[0].slot;
    // The snapshot is compared after all three refusals, so a change made by any of them shows.
    const std::vector<uint8_t> before = e.bytes();
    EXPECT_EQ(e.undelete("", slot, nullptr).kind, disk::EditErrorKind::Damaged);
    // A slot that is no deleted entry, and one past the directory's end.
    EXPECT_EQ(e.undelete("", 0, nullptr).kind, disk::EditErrorKind::NotFound);
    EXPECT_EQ(e.undelete("", 40, nullptr).kind, disk::EditErrorKind::NotFound);
    EXPECT_EQ(e.bytes(), before);
}

}  // namespace
}  // namespace korvel::test

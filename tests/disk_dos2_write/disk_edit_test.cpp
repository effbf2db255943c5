// The disk writer against real images: fresh formats byte for byte, files written and read
// back, the VTOC kept right, and refusals that leave the disk as it was.
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "support/crafted_disks.h"

namespace korvel::test {
namespace {

using disk::DosKind;
using disk::EditErrorKind;

struct FormatCase {
    DosKind kind;
    int32_t sectorSize;
    int32_t sectors;
    const char* tpl;
};

TEST(DiskFormat, BlankDisksMatchTheFreshlyFormattedTemplates) {
    KORVEL_REQUIRE_TESTDATA();
    for (const FormatCase c : {FormatCase{DosKind::Dos2, 128, 720, "atrcopy_tpl_dos2sd.atr"},
                               FormatCase{DosKind::Dos25, 128, 1040, "atrcopy_tpl_dos2ed.atr"},
                               FormatCase{DosKind::Dos2, 256, 720, "atrcopy_tpl_dos2dd.atr"}}) {
        const auto layout = disk::layoutFor(c.kind, c.sectorSize, c.sectors);
        ASSERT_TRUE(layout);
        const auto e = disk::DiskEditor::format(*layout, disk::Container::Atr);
        auto expected = realImage(c.tpl);
        // That builder leaves DOS 2.5's sector 720 free in VTOC2 (byte 84); DOS 2.5 itself
        // marks it used, and left free DOS 2.5 stores a file there.
        if (c.kind == DosKind::Dos25) expected.at(16 + 1023 * 128 + 84) = 0x7F;
        EXPECT_EQ(e.bytes(), expected) << c.tpl;
    }
}

TEST(DiskFormat, DetectsTheDosOfRealImagesAndRefusesSpartaDos) {
    KORVEL_REQUIRE_TESTDATA();
    const struct {
        const char* image;
        std::optional<DosKind> kind;
    } cases[] = {
        {"atrcopy_dos_sd_test1.atr", DosKind::Dos2},  {"atrcopy_dos_dd_test1.atr", DosKind::Dos2},
        {"atrcopy_dos_ed_test1.atr", DosKind::Dos25}, {"xedisk_MYDIRS.ATR", DosKind::MyDos},
        {"atrcopy_sd_sd_test1.atr", std::nullopt},    {"atrcopy_kboot_test1.atr", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto image = disk::parseImage(realImage(c.image), false);
        ASSERT_TRUE(image) << c.image;
        EXPECT_EQ(disk::detectDos(*image), c.kind) << c.image;
    }
    disk::EditError error;
    EXPECT_FALSE(
        disk::DiskEditor::open(realImage("atrcopy_sd_sd_test1.atr"), false, std::nullopt, error));
    EXPECT_EQ(error.kind, EditErrorKind::SpartaDos);
}

TEST(DiskFormat, MyDosVtocGrowsBelowSector360) {
    const auto big = disk::layoutFor(DosKind::MyDos, 256, 4000);
    ASSERT_TRUE(big);
    auto e = disk::DiskEditor::format(*big, disk::Container::Atr);
    const auto vtoc = e.image().sector(360);
    EXPECT_EQ(vtoc[0], 4);
    EXPECT_EQ(vtoc[1] + 256 * vtoc[2], 3987);
    EXPECT_EQ(e.freeSectors(), 3987);
    const auto image = disk::parseImage(e.bytes(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(disk::detectDos(*image), DosKind::MyDos);
}

// Sizes around the sector boundaries, on a copy of a real disk of each DOS.
TEST(DiskPut, FilesReadBackByteForByteAndTheDiskStaysHealthy) {
    KORVEL_REQUIRE_TESTDATA();
    for (const char* image : {"atrcopy_dos_sd_test2.atr", "atrcopy_dos_ed_test3.atr",
                              "atrcopy_dos_dd_test2.atr", "xedisk_MYDIRS.ATR"}) {
        auto e = openEditor(realImage(image));
        const std::size_t room = static_cast<std::size_t>(e.image().sectorSize) - 3;
        const std::vector<std::size_t> sizes = {0, 1, room - 1, room, room + 1, 30000};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string name = "F" + std::to_string(i) + ".DAT";
            disk::EditDone done;
            ASSERT_FALSE(e.put("", nameOf(name), pattern(sizes[i]), false, &done)) << image;
            EXPECT_EQ(done.sectors, std::max<std::size_t>(1, (sizes[i] + room - 1) / room));
        }
        const auto report = disk::checkImage(e.image());
        EXPECT_TRUE(report.healthy()) << image << "\n" << findings(report);
        for (std::size_t i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(readBack(e.image(), "F" + std::to_string(i) + ".DAT"), pattern(sizes[i]))
                << image << " size " << sizes[i];
    }
}

TEST(DiskPut, AFileThatFillsTheDiskFitsAndOneByteMoreIsRefusedUnchanged) {
    for (const auto& [kind, size, count] :
         {std::tuple{DosKind::Dos2, 128, 720}, std::tuple{DosKind::Dos25, 128, 1040},
          std::tuple{DosKind::MyDos, 256, 720}}) {
        auto e =
            disk::DiskEditor::format(*disk::layoutFor(kind, size, count), disk::Container::Atr);
        const std::size_t full = static_cast<std::size_t>(e.freeSectors()) * (size - 3);
        const auto before = e.bytes();
        const disk::EditError error = e.put("", nameOf("BIG"), pattern(full + 1), false);
        EXPECT_EQ(error.kind, EditErrorKind::DiskFull);
        EXPECT_EQ(error.needed, e.freeSectors() + 1);
        EXPECT_EQ(error.available, e.freeSectors());
        EXPECT_EQ(e.bytes(), before);
        ASSERT_FALSE(e.put("", nameOf("BIG"), pattern(full), false));
        EXPECT_EQ(e.freeSectors(), 0);
        EXPECT_TRUE(disk::checkImage(e.image()).healthy()) << findings(disk::checkImage(e.image()));
        EXPECT_EQ(readBack(e.image(), "BIG"), pattern(full));
    }
}

TEST(DiskPut, Dos25FilesCrossSector720AndUseVtoc2) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos25, 128, 1040), disk::Container::Atr);
    ASSERT_FALSE(e.put("", nameOf("LOW"), pattern(700 * 125), false));  // sectors 4-712
    disk::EditDone done;
    ASSERT_FALSE(e.put("", nameOf("CROSS"), pattern(20 * 125), false, &done));
    EXPECT_EQ(readBack(e.image(), "CROSS"), pattern(20 * 125));
    const auto v2 = e.image().sector(1024);
    EXPECT_EQ(v2[122] + 256 * v2[123], 303 - 13);  // 721-733 taken above 720
    const auto vtoc = e.image().sector(360);
    EXPECT_EQ(vtoc[3] + 256 * vtoc[4], 0);
    EXPECT_TRUE(disk::checkImage(e.image()).healthy()) << findings(disk::checkImage(e.image()));
}

TEST(DiskPut, NeverTakesSectorsAFileHoldsWhenTheBitmapSaysFree) {
    KORVEL_REQUIRE_TESTDATA();
    auto bytes = realImage("atrcopy_dos_sd_test1.atr");
    // Mark every sector free in the bitmap (a damaged VTOC): sectors 0-719.
    for (std::size_t i = 16 + 359 * 128 + 10; i < 16 + 359 * 128 + 100; ++i) bytes[i] = 0xFF;
    auto e = openEditor(bytes);
    const auto before = disk::checkImage(e.image());
    ASSERT_FALSE(e.put("", nameOf("NEW.DAT"), pattern(5000), false));
    const auto after = disk::checkImage(e.image());
    EXPECT_FALSE(disk::worseThan(after, before)) << findings(after);
    EXPECT_EQ(readBack(e.image(), "NEW.DAT"), pattern(5000));
}

TEST(DiskEdit, DeleteRenameLockAndDirectories) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::MyDos, 128, 720), disk::Container::Atr);
    const int32_t blank = e.freeSectors();
    ASSERT_FALSE(e.makeDirectory("GAMES"));
    ASSERT_FALSE(e.makeDirectory("GAMES>ARCADE"));
    ASSERT_FALSE(e.put("GAMES>ARCADE", nameOf("PAC.COM"), pattern(300), false));
    EXPECT_EQ(e.makeDirectory("GAMES").kind, EditErrorKind::Exists);
    EXPECT_EQ(e.removeDirectory("GAMES>ARCADE").kind, EditErrorKind::NotEmpty);
    EXPECT_EQ(e.remove("GAMES").kind, EditErrorKind::IsADirectory);
    EXPECT_EQ(e.put("GAMES>PAC.COM", nameOf("X"), {}, false).kind, EditErrorKind::NotFound);
    EXPECT_EQ(e.put("GAMES>ARCADE>PAC.COM", nameOf("X"), {}, false).kind,
              EditErrorKind::NotADirectory);

    ASSERT_FALSE(e.setLocked("games/arcade/pac.com", true));
    EXPECT_EQ(e.remove("GAMES>ARCADE>PAC.COM").kind, EditErrorKind::Locked);
    EXPECT_EQ(e.put("GAMES>ARCADE", nameOf("PAC.COM"), {}, true).kind, EditErrorKind::Locked);
    EXPECT_EQ(e.rename("GAMES>ARCADE>PAC.COM", nameOf("MAN.COM")).kind, EditErrorKind::Locked);
    ASSERT_FALSE(e.setLocked("GAMES>ARCADE>PAC.COM", false));
    ASSERT_FALSE(e.rename("GAMES>ARCADE>PAC.COM", nameOf("MAN.COM")));
    EXPECT_EQ(readBack(e.image(), "GAMES>ARCADE>MAN.COM"), pattern(300));
    ASSERT_FALSE(e.rename("GAMES", nameOf("PLAY")));
    EXPECT_TRUE(disk::checkImage(e.image()).healthy()) << findings(disk::checkImage(e.image()));

    ASSERT_FALSE(e.remove("PLAY>ARCADE>MAN.COM"));
    ASSERT_FALSE(e.removeDirectory("PLAY>ARCADE"));
    ASSERT_FALSE(e.removeDirectory("PLAY"));
    EXPECT_EQ(e.freeSectors(), blank);
    EXPECT_TRUE(disk::checkImage(e.image()).healthy()) << findings(disk::checkImage(e.image()));

    auto dos2 =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 128, 720), disk::Container::Atr);
    EXPECT_EQ(dos2.makeDirectory("GAMES").kind, EditErrorKind::NoSubdirectories);
}

TEST(DiskEdit, DirectoryHoldsSixtyFourEntriesAndReusesDeletedSlots) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 128, 720), disk::Container::Atr);
    for (int i = 0; i < 64; ++i)
        ASSERT_FALSE(e.put("", nameOf("F" + std::to_string(i)), pattern(10), false));
    EXPECT_EQ(e.put("", nameOf("MORE"), pattern(10), false).kind, EditErrorKind::DirectoryFull);
    ASSERT_FALSE(e.remove("F17"));
    ASSERT_FALSE(e.put("", nameOf("MORE"), pattern(200), false));  // slot 17: file number 17
    const auto report = disk::checkImage(e.image());
    EXPECT_TRUE(report.healthy()) << findings(report);
    EXPECT_EQ(readBack(e.image(), "MORE"), pattern(200));
}

// A damaged directory: a never-used slot, then old entries DOS no longer sees, whose sectors
// the VTOC still marks in use. Filling the slot keeps the entries behind it hidden (as DOS
// would) and gives out none of their sectors; a repair on the changed disk in memory lists
// GHOST (whole, past the end mark) again and keeps B's sectors, whose entry the new file took:
// a whole chain numbered as a file of this directory is never freed.
TEST(DiskEdit, AFilledNeverUsedSlotKeepsTheEntriesBehindItHidden) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 128, 720), disk::Container::Atr);
    for (const char* name : {"A", "B", "GHOST"})
        ASSERT_FALSE(e.put("", nameOf(name), pattern(500), false));
    auto bytes = e.bytes();
    bytes[16 + 360 * 128 + 16] = 0;  // slot 1 of sector 361: the directory now ends after A
    auto edited = openEditor(bytes);
    ASSERT_FALSE(edited.put("", nameOf("NEW"), pattern(300), false));
    EXPECT_FALSE(readBack(edited.image(), "GHOST"));
    EXPECT_EQ(readBack(edited.image(), "NEW"), pattern(300));
    ASSERT_FALSE(edited.remove("NEW"));
    const auto changes = edited.repair();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().kind, disk::RepairKind::Restored);
    EXPECT_EQ(changes.front().path, "GHOST");
    EXPECT_EQ(readBack(edited.image(), "A"), pattern(500));
    EXPECT_EQ(readBack(edited.image(), "GHOST"), pattern(500));
    const auto after = disk::checkImage(edited.image());
    ASSERT_EQ(after.findings.size(), 1u) << findings(after);
    EXPECT_EQ(after.findings[0].kind, disk::FindingKind::LostSectors);
    EXPECT_EQ(after.findings[0].sectors, (std::vector<int32_t>{8, 9, 10, 11}));  // B's
}

// A crafted disk of 63,064 entries in 1000 directories all sharing one chain through every
// sector, the directories' too: opening it for a change follows each sector once, deleting an
// entry is refused (the chain runs through its directory sector) and a repair frees nothing.
// Its VTOC is no MyDOS VTOC, so naming MyDOS for it is refused; with the VTOC's code and total
// as MyDOS writes them it is taken as a (damaged) MyDOS disk.
TEST(DiskEdit, EntriesSharingOneChainAreHeldOnceAndStayHeld) {
    auto bytes = sharedChainDisk(65535, 1000).atrBytes();
    disk::EditError error;
    EXPECT_FALSE(disk::DiskEditor::open(bytes, false, DosKind::MyDos, error));
    EXPECT_EQ(error.kind, EditErrorKind::NotThisDos);
    const auto layout = *disk::layoutFor(DosKind::MyDos, 256, 65535);
    const std::size_t vtoc = 16 + 3 * 128 + (360 - 4) * 256;
    bytes[vtoc] = layout.vtocCode();
    bytes[vtoc + 1] = static_cast<uint8_t>(layout.usableSectors() & 0xFF);
    bytes[vtoc + 2] = static_cast<uint8_t>(layout.usableSectors() >> 8);
    auto opened = disk::DiskEditor::open(bytes, false, std::nullopt, error);
    ASSERT_TRUE(opened) << static_cast<int>(error.kind);
    auto& e = *opened;
    const int32_t free = e.freeSectors();
    EXPECT_EQ(e.remove("D0>D0>F0.DAT").kind, EditErrorKind::Damaged);
    EXPECT_EQ(e.freeSectors(), free);
    EXPECT_EQ(e.put("D0>D0", nameOf("NEW"), pattern(300), false).kind,
              EditErrorKind::DirectoryFull);
    e.repair();
    EXPECT_EQ(e.freeSectors(), free);
}

// Entries another writer put in the second half of a 256-byte directory sector shift the
// numbers readers give the entries after them: no file is added behind them.
TEST(DiskEdit, NoEntryIsAddedBehindSecondHalfEntries) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 256, 720), disk::Container::Atr);
    for (int i = 0; i < 8; ++i)
        ASSERT_FALSE(e.put("", nameOf("F" + std::to_string(i)), pattern(10), false));
    auto bytes = e.bytes();
    const std::size_t second = 16 + 3 * 128 + (361 - 4) * 256 + 128;  // sector 361, byte 128
    const auto other = e.bytes();
    std::copy_n(other.begin() + static_cast<std::ptrdiff_t>(second - 128), 16,
                bytes.begin() + static_cast<std::ptrdiff_t>(second));
    bytes[second + 5] = 'G';  // a ninth file, named G1
    auto foreign = openEditor(bytes);
    EXPECT_EQ(foreign.put("", nameOf("NEW"), pattern(10), false).kind, EditErrorKind::Damaged);
    EXPECT_EQ(foreign.bytes(), bytes);
    ASSERT_FALSE(foreign.put("", nameOf("F3"), pattern(10), true));  // slots of sector 361 are sure
}

TEST(DiskEdit, NamesDosCannotHoldAreRefused) {
    EXPECT_EQ(disk::displayName(nameOf("readme.txt")), "README.TXT");
    EXPECT_EQ(disk::displayName(nameOf("A%2FB.TXT")), "A/B.TXT");
    EXPECT_EQ(disk::displayName(nameOf("GAME~2.COM")), "GAME.COM");  // extract's duplicate mark
    for (const char* bad : {"TOOLONGNAME.TXT", "A.LONG", "A.B.C", "", ".TXT", "%20X", "BAD%G1"})
        EXPECT_FALSE(disk::typedName(bad)) << bad;
}

TEST(DiskEdit, MyDosDiskOf65535SectorsWithSubdirectories) {
    auto e = disk::DiskEditor::format(*disk::layoutFor(DosKind::MyDos, 256, 65535),
                                      disk::Container::Atr);
    ASSERT_FALSE(e.makeDirectory("A"));
    ASSERT_FALSE(e.makeDirectory("A>B"));
    const auto data = pattern(200000);
    ASSERT_FALSE(e.put("A>B", nameOf("HUGE.DAT"), data, false));
    EXPECT_EQ(readBack(e.image(), "A>B>HUGE.DAT"), data);
    const auto report = disk::checkImage(e.image());
    EXPECT_TRUE(report.healthy()) << findings(report);
    EXPECT_TRUE(report.bitmapChecked);
    const auto again = disk::parseImage(e.bytes(), false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sectorCount, 65535);
    EXPECT_EQ(disk::detectDos(*again), DosKind::MyDos);
}

// The check judges MyDOS bitmaps that run on into sector 359.
TEST(DiskCheckBitmap, MyDosVtocBelowSector360IsJudged) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::MyDos, 128, 1040), disk::Container::Atr);
    ASSERT_FALSE(e.put("", nameOf("A.DAT"), pattern(2000), false));
    const auto healthy = disk::checkImage(e.image());
    EXPECT_TRUE(healthy.bitmapChecked);
    EXPECT_TRUE(healthy.healthy()) << findings(healthy);
    auto image = *disk::parseImage(e.bytes(), false);
    image.sector(359)[7] &= 0x7F;  // bitmap byte 125, bit 7: sector 1000 marked in use
    const auto lost = disk::checkImage(image);
    ASSERT_EQ(lost.findings.size(), 2u) << findings(lost);  // the sector and the free count
    EXPECT_EQ(lost.findings[0].kind, disk::FindingKind::LostSectors);
    EXPECT_EQ(lost.findings[0].sectors, std::vector<int32_t>{1000});
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// A file's chain that runs through a directory sector reads the entries there as its data and
// links: an entry written there could send the chain into other files' sectors.
TEST(DiskEdit, EntriesInADirectorySectorAFileRunsThroughAreNotWritten) {
    auto e =
        disk::DiskEditor::format(*disk::layoutFor(DosKind::Dos2, 128, 720), disk::Container::Atr);
    ASSERT_FALSE(e.put("", nameOf("A"), pattern(300), false));  // sectors 4-6
    ASSERT_FALSE(e.put("", nameOf("B"), pattern(300), false));
    auto image = e.image();
    image.sector(5)[125] = (0 << 2) | 1;  // A (file 0): 4, 5, then the root's sector 361
    image.sector(5)[126] = 361 & 0xFF;
    auto damaged = openEditor(disk::imageBytes(image));
    const auto before = damaged.bytes();
    EXPECT_EQ(damaged.rename("B", nameOf("C")).kind, EditErrorKind::Damaged);
    EXPECT_EQ(damaged.put("", nameOf("D"), pattern(10), false).kind, EditErrorKind::Damaged);
    EXPECT_EQ(damaged.remove("B").kind, EditErrorKind::Damaged);
    EXPECT_EQ(damaged.bytes(), before);
}

// A new disk is written leaving out the sectors it never handed out for writing: after every
// kind of change the pieces must still give each sector as stored, and a large disk with a
// few files must leave most of itself out.
TEST(NewDiskPieces, GiveEverySectorAsStoredAfterEveryKindOfChange) {
    for (const FormatCase c :
         {FormatCase{DosKind::MyDos, 256, 65535, ""}, FormatCase{DosKind::Dos25, 128, 1040, ""},
          FormatCase{DosKind::MyDos, 128, 720, ""}}) {
        SCOPED_TRACE(std::to_string(c.sectors) + " x " + std::to_string(c.sectorSize));
        const std::vector<uint8_t> boot(384, 0xA5);
        auto e = disk::DiskEditor::format(*disk::layoutFor(c.kind, c.sectorSize, c.sectors),
                                          disk::Container::Atr, boot);
        ASSERT_FALSE(e.put("", nameOf("DOS.SYS"), pattern(5000), false));
        ASSERT_FALSE(e.put("", nameOf("GONE"), pattern(3000), false));
        ASSERT_FALSE(e.put("", nameOf("KEPT"), pattern(20000), false));
        const std::string dir = c.kind == DosKind::MyDos ? "SUB" : "";
        if (!dir.empty()) {
            ASSERT_FALSE(e.makeDirectory(dir));
        }
        ASSERT_FALSE(e.put(dir, nameOf("INNER"), pattern(700), false));
        ASSERT_FALSE(e.remove("GONE"));
        ASSERT_FALSE(e.rename("KEPT", nameOf("MOVED")));
        ASSERT_FALSE(e.setLocked("MOVED", true));
        e.pointBootAtDosSys();
        e.repair();
        const disk::DiskImage& image = e.image();
        const disk::ImageFileParts parts = disk::imageParts(image);
        std::vector<uint8_t> file;
        std::size_t zeros = 0;
        for (const disk::ImagePiece& p : parts.pieces()) {
            file.insert(file.end(), p.bytes.begin(), p.bytes.end());
            file.resize(file.size() + p.zeros, 0);
            zeros += p.zeros;
        }
        std::vector<uint8_t> stored(file.begin(), file.begin() + 16);
        for (int32_t s = 1; s <= image.sectorCount; ++s) {
            const auto rec = image.sector(s);
            stored.insert(stored.end(), rec.begin(), rec.begin() + image.storedSize(s));
        }
        EXPECT_EQ(file, stored);
        if (c.sectors == 65535) {
            EXPECT_GT(zeros, file.size() * 9 / 10);
        }
    }
}

}  // namespace
}  // namespace korvel::test

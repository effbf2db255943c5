// Telling a disk for what it is: the file system from tables that agree, the boot header as
// the OS reads it (also when it asks for more than the image holds), and known loaders.
#include <gtest/gtest.h>

#include <memory>

#include "disk/probe/boot_disk_reader.h"
#include "disk/probe/disk_identity.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

using disk::FileSystem;

class Probe : public ::testing::Test {
protected:
    platform::SilentDialogs dialogs;
    lang::Sprache sprache;
    std::unique_ptr<disk::AtariDisk> disk;

    // The disk of `records` (sector N at (N-1) * size), `count` sectors long.
    disk::AtariDisk& open(int32_t size, int32_t count, std::vector<uint8_t> records) {
        disk = std::make_unique<disk::AtariDisk>(dialogs, sprache);
        disk->bigSectors = true;
        disk->useSectors(size, count, std::move(records));
        return *disk;
    }
    disk::AtariDisk& open(const DiskImageBuilder& b) {
        std::vector<uint8_t> records;
        for (int32_t n = 1; n <= b.sectorCount(); ++n) {
            const auto& s = const_cast<DiskImageBuilder&>(b).sector(n);
            records.insert(records.end(), s.begin(), s.end());
        }
        return open(b.sectorSize(), b.sectorCount(), records);
    }
};

TEST_F(Probe, FileSystemsFromTheirTables) {
    struct Case {
        const char* name;
        std::function<void(DiskImageBuilder&)> shape;
        int32_t sectors, size;
        FileSystem expected;
        bool vtocDamaged = false;
    };
    // DOS 2.5's second VTOC beside sector 360: its bitmap of 48-719 again, no upper sector free.
    const auto secondVtoc = [](DiskImageBuilder& b) {
        b.writeBitmap();
        std::copy_n(b.sector(360).begin() + 16, 84, b.sector(1024).begin());
    };
    // 3 boot sectors to $0700, init $1540: DOS 2.0S's and 2.5's.
    const auto dos2Boot = [](DiskImageBuilder& b) {
        b.poke(1, 0, {0x00, 0x03, 0x00, 0x07, 0x40, 0x15});
    };
    const std::vector<Case> cases = {
        {"blank DOS 2.0S", [](DiskImageBuilder&) {}, 720, 128, FileSystem::Dos2},
        {"DOS 2.0D with a file",
         [](DiskImageBuilder& b) { b.addFile("A", "TXT", std::string_view("x")); }, 720, 256,
         FileSystem::Dos2},
        {"DOS 2.5",
         [](DiskImageBuilder& b) {
             b.poke(360, 1, {0xF2, 0x03});
         },
         1040, 128, FileSystem::Dos25},
        {"MyDOS subdirectory", [](DiskImageBuilder& b) { b.addDirectory("GAMES"); }, 720, 128,
         FileSystem::MyDos},
        // 707 usable on 1,040 sectors: DOS 2's bitmap of 720 sectors, not MyDOS's count.
        {"DOS 2.0S on an enhanced medium", [](DiskImageBuilder& b) { b.writeBitmap(); }, 1040, 128,
         FileSystem::Dos2},
        {"DOS 2.5 of 707 sectors", secondVtoc, 1040, 128, FileSystem::Dos25},
        {"MyDOS subdirectory on an enhanced medium",
         [](DiskImageBuilder& b) { b.addDirectory("GAMES"); }, 1040, 128, FileSystem::MyDos},
        {"overwritten VTOC of a DOS 2 disk",
         [&](DiskImageBuilder& b) {
             dos2Boot(b);
             b.addFile("A", "TXT", std::string_view("x"));
             b.sector(360).assign(128, 'C');
         },
         720, 128, FileSystem::Dos2, true},
        {"MyDOS large disk", [](DiskImageBuilder& b) { b.poke(360, 0, {0x04}); }, 4000, 256,
         FileSystem::MyDos},
        {"DOS 1 flags", [](DiskImageBuilder& b) { b.setEntry(361, 0, 0x40, 1, 4, "OLD     TXT"); },
         720, 128, FileSystem::Dos1},
        {"SpartaDOS mark", [](DiskImageBuilder& b) { b.markSparta(); }, 720, 128,
         FileSystem::Sparta},
        {"damaged free count stays DOS", [](DiskImageBuilder& b) { b.setFreeCount(60000); }, 720,
         128, FileSystem::Dos2},
        // Without DOS 2's boot sectors a code of 0x40 and above is LiteDOS's.
        {"LiteDOS code with files",
         [](DiskImageBuilder& b) {
             b.addFile("A", "TXT", std::string_view("x"));
             b.poke(360, 0, {0x40});
         },
         720, 128, FileSystem::LiteDos},
        {"zeros where the VTOC goes", [](DiskImageBuilder& b) { b.sector(360).assign(128, 0); },
         720, 128, FileSystem::None},
        {"text where the tables go",
         [](DiskImageBuilder& b) {
             for (int32_t s = 360; s <= 368; ++s) b.sector(s).assign(128, 't');
         },
         720, 128, FileSystem::None},
        {"too short for a VTOC", [](DiskImageBuilder&) {}, 27, 128, FileSystem::None},
    };
    for (const Case& c : cases) {
        DiskImageBuilder b(c.sectors, c.size);
        c.shape(b);
        const disk::FileSystemProbe probe = disk::probeFileSystem(open(b));
        EXPECT_EQ(probe.fs, c.expected) << c.name;
        EXPECT_EQ(probe.vtocDamaged, c.vtocDamaged) << c.name;
    }
}

// Three boot sectors to $0700 with a program length at bytes 9-11, and the program from
// sector 4 on, as KBoot writes them.
std::vector<uint8_t> kbootDisk(int32_t sectors, uint32_t claimed, std::size_t programBytes) {
    std::vector<uint8_t> r(static_cast<std::size_t>(sectors) * 128, 0);
    const uint8_t header[] = {0x00,
                              0x03,
                              0x00,
                              0x07,
                              0x0D,
                              0x07,
                              0x4C,
                              0x0D,
                              0x07,
                              static_cast<uint8_t>(claimed),
                              static_cast<uint8_t>(claimed >> 8),
                              static_cast<uint8_t>(claimed >> 16)};
    std::copy(std::begin(header), std::end(header), r.begin());
    for (std::size_t i = 0; i < programBytes && 384 + i < r.size(); ++i)
        r[384 + i] = static_cast<uint8_t>(i < 2 ? 0xFF : i);
    return r;
}

TEST_F(Probe, KBootProgramAndWhatTheImageLacks) {
    struct Case {
        const char* name;
        int32_t sectors;
        uint32_t claimed;
        bool found;
        int64_t present;
    };
    for (const Case c : {Case{"whole", 27, 3000, true, 3000},
                         Case{"length past the end", 10, 0xFFFFFF, true, 7 * 128},
                         Case{"no room for a program", 3, 100, false, 0}}) {
        disk::AtariDisk& d = open(128, c.sectors, kbootDisk(c.sectors, c.claimed, 3000));
        const disk::DiskIdentity id = disk::identifyDisk(d);
        ASSERT_EQ(id.loader.has_value(), c.found) << c.name;
        if (!c.found) continue;
        EXPECT_EQ(id.loader->kind, "kboot");
        EXPECT_EQ(id.loader->programBytes, c.claimed) << c.name;
        EXPECT_EQ(id.loader->presentBytes, c.present) << c.name;
        const auto reader = disk::readerForFileSystem(d, id.fileSystem, id.loader);
        const disk::DirectoryTree tree = reader->walk();
        ASSERT_EQ(tree.entries.size(), 1u);
        EXPECT_EQ(tree.displayName(0), "KBOOT.XEX");
        const disk::FileContent content = reader->read(tree.entries[0]);
        EXPECT_EQ(static_cast<int64_t>(content.bytes.size()), c.present);
        EXPECT_EQ(content.end,
                  c.present < c.claimed ? disk::ChainEnd::Broken : disk::ChainEnd::Normal);
    }
    // A program without the FF FF of a load file is no KBoot disk.
    std::vector<uint8_t> plain = kbootDisk(27, 3000, 3000);
    plain[384] = 0;
    EXPECT_FALSE(disk::identifyDisk(open(128, 27, plain)).loader);
}

TEST_F(Probe, BootLoadStopsAtTheImagesEnd) {
    std::vector<uint8_t> r(3 * 128, 0xEA);
    r[0] = 0;
    r[1] = 255;  // asks for 255 sectors of a 3-sector image
    r[2] = 0x00;
    r[3] = 0xF0;
    disk::AtariDisk& d = open(128, 3, r);
    const disk::BootHeader h = disk::readBootHeader(d);
    ASSERT_TRUE(h.present);
    const disk::BootLoad load = disk::bootLoad(d, h);
    EXPECT_EQ(load.lastSector, 255);
    EXPECT_EQ(load.presentSectors, 3);
    EXPECT_EQ(load.bytes.size(), 3u * 128);
    EXPECT_EQ(load.memoryEnd, 0xF000u + 255 * 128 - 1);  // past $FFFF, as the header says
    EXPECT_FALSE(disk::readBootHeader(open(128, 0, {})).present);
}

}  // namespace
}  // namespace korvel::test

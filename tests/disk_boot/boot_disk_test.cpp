// The loader as the writer embeds and sets it up, the checks of the program before anything is
// written, and the boot disk as DOS and the health check see it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "boot_loader_image.h"
#include "disk/dos2/disk_edit_check.h"
#include "disk_boot/boot_fixture.h"

namespace korvel::test {
namespace {

// A path that cannot be opened gives an empty vector rather than an error, so a missing file shows
// up as a size of 0.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BootLoaderImage, EmbeddedBytesAreTheAssembledOnes) {
    const std::string dir = KORVEL_LOADER_BIN_DIR;
    const auto low = readFile(dir + "/boot_loader_0700.bin");
    const auto high = readFile(dir + "/boot_loader_1000.bin");
    ASSERT_EQ(low.size(), disk::BOOT_LOADER_BYTES);
    EXPECT_TRUE(std::equal(low.begin(), low.end(), disk::loader_image::AT_0700.begin()));
    EXPECT_TRUE(std::equal(high.begin(), high.end(), disk::loader_image::AT_1000.begin()));
    // Linked 9 pages apart, the two differ only in high bytes of addresses, by 9 each.
    for (std::size_t i = 0; i < low.size(); ++i)
        if (low[i] != high[i]) {
            // An address such as $0712 in the first image is $1012 in the second: the low byte $12
            // stays, and $07 becomes $10, which is 9 more.
            EXPECT_EQ(high[i] - low[i], 9) << "byte " << i;
        }
    // The source's own parameter values are the writer's for a 720-sector DOS 2.0S disk whose
    // file starts at sector 4 in slot 0: the writer patches the bytes the source reserves.
    disk::BootLoaderSetup s;
    // Only the start sector is set here; the other fields keep their defaults, so the comparison
    // below also pins those defaults to the values in the assembled source.
    s.firstSector = 4;
    const auto made = disk::bootLoaderSectors(s);
    EXPECT_TRUE(std::equal(made.begin(), made.end(), low.begin()));
}

TEST(BootLoaderImage, RelocatedLoaderIsRecognisedWithItsSetup) {
    // The values are chosen to expose a mixed-up field: 517 is $0205, so a lost or swapped byte of
    // the sector number would come back as a different number.
    disk::BootLoaderSetup s{0x2300, 256, 517, 5, false, 720, disk::BOOT_LOADER_VERSION};
    const auto bytes = disk::bootLoaderSectors(s);
    // Bytes 2 and 3 of the first boot sector are the load address, low byte first; bootImage reads
    // them in the same order.
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0x23);  // the OS loads it there
    const auto back = disk::recogniseBootLoader(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->base, 0x2300);
    EXPECT_EQ(back->sectorSize, 256);
    EXPECT_EQ(back->firstSector, 517);
    EXPECT_EQ(back->fileNumber, 5);
    EXPECT_EQ(back->version, disk::BOOT_LOADER_VERSION);
    auto other = bytes;
    // Flipping a bit with XOR changes the byte whatever its value is, so this holds even after the
    // loader code is reassembled.
    other[100] ^= 0x01;  // one changed code byte: another boot program
    EXPECT_FALSE(disk::recogniseBootLoader(other));
    EXPECT_FALSE(disk::recogniseBootLoader(std::vector<uint8_t>(384, 0)));
    // The bytes are right but end after 200 of the 384 that three 128-byte boot sectors take; a
    // matching beginning alone must not count as a loader.
    EXPECT_FALSE(disk::recogniseBootLoader(std::span(bytes).first(200)));
}

// The two faults are separate results: `fault` is the outcome of the whole operation and
// `programFault` the outcome for the load file alone. A well-formed file can therefore be refused
// with `programFault` None, as in NoRoomForTheLoader and DiskFull.
struct PlanCase {
    const char* name;
    std::vector<uint8_t> program;
    disk::BootDiskFault fault;
    disk::BootProgramFault programFault;
};

class BootPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BootPlanTest, RefusesWhatTheLoaderWouldStopAt) {
    const PlanCase& c = GetParam();
    disk::DiskEditor editor = blankEditor("dos2-sd");
    // A refusal must leave the disk as it was, so the image is kept for comparison. It is compared
    // only when a fault is reported, because a successful call writes to the disk.
    const auto before = editor.bytes();
    const auto r = disk::addBootProgram(editor, "", *disk::typedName("X.COM"), c.program, false);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.program.fault, c.programFault);
    if (r.fault != disk::BootDiskFault::None) {
        EXPECT_EQ(editor.bytes(), before);
    }
}

// `b` is taken by value, so GOOD stays unchanged for the other cases that build on it.
std::vector<uint8_t> withTail(std::vector<uint8_t> b, std::initializer_list<uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
}

const std::vector<uint8_t> GOOD = loadFile({filled(0x2000, 10), runAt(0x2000)});

// DataCutShort announces $3000 to $3005, six bytes, and brings two; HeaderCutShort ends after
// three of the four header bytes. NoRoomForTheLoader fills $0400 to $9BFF. DiskFull has two
// segments of 57344 bytes, 114688 together, while 720 sectors of 128 bytes hold at most 92160, so
// the fault comes from the disk edit and not from the program.
INSTANTIATE_TEST_SUITE_P(
    Cases, BootPlanTest,
    ::testing::Values(
        PlanCase{"Good", GOOD, disk::BootDiskFault::None, disk::BootProgramFault::None},
        PlanCase{"TrailingMarker", withTail(GOOD, {0xFF, 0xFF}), disk::BootDiskFault::None,
                 disk::BootProgramFault::None},
        PlanCase{"Text",
                 {'H', 'E', 'L', 'L', 'O'},
                 disk::BootDiskFault::Program,
                 disk::BootProgramFault::NoLoadFile},
        PlanCase{"MarkerOnly",
                 {0xFF, 0xFF},
                 disk::BootDiskFault::Program,
                 disk::BootProgramFault::NoLoadFile},
        PlanCase{"EndBelowStart",
                 {0xFF, 0xFF, 0x00, 0x30, 0xFF, 0x2F, 1},
                 disk::BootDiskFault::Program,
                 disk::BootProgramFault::NoLoadFile},
        PlanCase{"HeaderCutShort", withTail(GOOD, {0x00, 0x30, 0x05}), disk::BootDiskFault::Program,
                 disk::BootProgramFault::CutShort},
        PlanCase{"DataCutShort", withTail(GOOD, {0x00, 0x30, 0x05, 0x30, 1, 2}),
                 disk::BootDiskFault::Program, disk::BootProgramFault::CutShort},
        PlanCase{"NoRoomForTheLoader", loadFile({filled(0x0400, 0x9800), runAt(0x0400)}),
                 disk::BootDiskFault::NoRoomForLoader, disk::BootProgramFault::None},
        PlanCase{"DiskFull", loadFile({filled(0x1000, 0xE000), filled(0x1000, 0xE000, 0, 1)}),
                 disk::BootDiskFault::Edit, disk::BootProgramFault::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootDisk, IsAHealthyDosDiskWhoseBootSectorsNameTheProgram) {
    for (const char* format : {"dos2-sd", "dos25-ed", "dos2-dd", "mydos-dd-big"}) {
        disk::BootDiskResult made;
        const disk::DiskEditor editor = bootDisk(format, GOOD, &made);
        EXPECT_TRUE(disk::checkImage(editor.image()).healthy()) << format;
        const auto image = editor.bytes();
        // The offset steps over the 16-byte ATR header. Sectors 1 to 3 hold 128 bytes each even on
        // the 256-byte formats, so 384 bytes cover the boot sectors of all four disks.
        const auto found = disk::recogniseBootLoader(std::span(image).subspan(16, 384));
        ASSERT_TRUE(found) << format;
        EXPECT_EQ(found->firstSector, made.done.first);
        EXPECT_EQ(found->sectorSize, editor.layout().sectorSize);
        EXPECT_EQ(found->wholeLinks, editor.layout().wholeLinks);
    }
}

}  // namespace
}  // namespace korvel::test

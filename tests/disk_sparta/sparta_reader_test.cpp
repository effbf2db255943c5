// The SpartaDOS reader on the real images (every file compared with the pattern their writer
// put in them) and on built disks: subdirectories, long files of several maps, deleted
// entries, holes, and every kind of damage, each ending bounded with its finding.
#include <gtest/gtest.h>

#include <string>

#include "disk/disk_reader.h"
#include "disk/sparta/sparta_check.h"
#include "disk/sparta/sparta_fs.h"
#include "support/disk_fixture.h"
#include "support/sparta_image_builder.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

using disk::ChainEnd;
using disk::FindingKind;
using Bytes = std::vector<uint8_t>;

// The i / 251 term keeps the pattern from repeating every 256 bytes, which i * 7 alone would do:
// bytes 0 and 256 are seed and seed + 1. Swapped or doubled sectors therefore show up in a
// comparison at both sector sizes.
Bytes counting(std::size_t n, uint8_t seed = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return out;
}

// Writes the builder's present state into the fixture's folder, so every poke and added entry has
// to come before this call. True needs both a successful open and the disk being recognized as
// SpartaDOS; a boot sector with wrong values can still pass, as the boot fault test relies on.
bool openSparta(DiskFixture& f, const SpartaImageBuilder& b, const AtrOptions& options = {}) {
    b.writeAtr(f.images.path(), "SD.ATR", options);
    return f.openExisting("SD.ATR") && f.disk.SPARTA;
}

// The test images hold in each file its name padded to 7 bytes and a record counter, over and
// over ("A128   " 00 "A128   " 01 ...).
Bytes writerPattern(const std::string& name, std::size_t length) {
    Bytes out;
    for (std::size_t record = 0; out.size() < length; ++record) {
        // Seven blanks are added before the cut, so a short name is filled up and a name of eight
        // characters loses its last one.
        std::string padded = (name + "       ").substr(0, 7);
        out.insert(out.end(), padded.begin(), padded.end());
        // The counter is one byte and starts again at 0 after 256 records, that is after 2048
        // bytes.
        out.push_back(static_cast<uint8_t>(record));
    }
    // The loop adds whole records of 8 bytes and may overshoot by up to 7; a length of 0 gives an
    // empty pattern.
    out.resize(length);
    return out;
}

// A name without a dot comes back whole, because find then gives npos and substr takes everything.
std::string stem(const disk::DirectoryTree& tree, int32_t e) {
    const std::string name = tree.displayName(e);
    return name.substr(0, name.find('.'));
}

TEST(SpartaReader, RealImagesListAndReadEveryFile) {
    KORVEL_REQUIRE_TESTDATA();
    int files = 0;
    for (const char* density : {"sd", "dd"}) {
        for (int n = 1; n <= 5; ++n) {
            const std::string name =
                "atrcopy_sd_" + std::string(density) + "_test" + std::to_string(n) + ".atr";
            DiskFixture f;
            // The images are opened from the test data folder by bare name, so the folder has to
            // be set before openExisting.
            f.disk.PCPFAD = (testdataDir() / "images").string();
            ASSERT_TRUE(f.openExisting(name)) << name;
            ASSERT_TRUE(f.disk.SPARTA) << name;
            const disk::SpartaBoot boot = disk::readSpartaBoot(f.disk);
            EXPECT_EQ(disk::spartaFault(f.disk, boot), disk::SpartaFault::None) << name;
            EXPECT_EQ(boot.totalSectors, 720);
            EXPECT_EQ(boot.version, 0x20);
            auto reader = disk::readerFor(f.disk);
            const disk::DirectoryTree tree = reader->walk();
            // These images have no subdirectories, so the main directory is the only one walked
            // and each entry below is a plain file.
            ASSERT_EQ(tree.dirs.size(), 1u) << name;
            EXPECT_EQ(tree.dirs[0].end, disk::DirectoryEnd::Normal);
            EXPECT_GT(tree.entries.size(), 3u) << name;
            for (std::size_t e = 0; e < tree.entries.size(); ++e) {
                const disk::RawEntry& entry = tree.entries[e];
                const disk::FileContent c = reader->read(entry);
                EXPECT_EQ(c.end, ChainEnd::Normal) << name << " " << tree.displayName(int32_t(e));
                // The expected length comes from the directory entry, so a read that is one byte
                // short or long fails as well as one with wrong contents.
                EXPECT_EQ(c.bytes, writerPattern(stem(tree, int32_t(e)), std::size_t(entry.bytes)))
                    << name << " " << tree.displayName(int32_t(e));
                ++files;
            }
            const disk::CheckReport report = reader->check();
            // gtest evaluates the streamed text only when the expectation fails, so findings[0] is
            // not touched on a healthy disk.
            EXPECT_TRUE(report.healthy()) << name << " " << disk::findingText(report.findings[0]);
            EXPECT_TRUE(report.bitmapChecked);
            EXPECT_EQ(reader->freeSectors(), boot.freeSectors) << name;
        }
    }
    // The total over all ten images guards against a walk that silently leaves out entries, which
    // the loop above could not notice.
    EXPECT_EQ(files, 271);
}

TEST(SpartaReader, BuiltTreeWithLongFilesDeletedEntriesAndHoles) {
    for (int32_t size : {128, 256}) {
        SpartaImageBuilder b(720, size);
        // Three maps' worth of data sectors plus one byte.
        const Bytes big = counting(static_cast<std::size_t>(b.perMap() * size * 2 + 1), 3);
        b.addFile("BIG", "DAT", big);
        // The deleted entry lies between live ones. It has to be missing from the paths below
        // without ending the listing early.
        b.addDeleted("GONE", "TXT", counting(300));
        const int32_t games = b.addDirectory("GAMES");
        const int32_t old = b.addDirectory("OLD", games);
        b.addFile("EMPTY", "", Bytes{});
        const SpartaEntry deep = b.addFile("DEEP", "COM", counting(500, 9), old);
        const SpartaEntry holey = b.addFile("HOLEY", "DAT", counting(3 * size, 1), games);
        // The hole has to be made before the image is written. The file keeps its length of three
        // sectors.
        b.punchHole(holey, 1);  // the second data sector becomes a hole
        DiskFixture f;
        ASSERT_TRUE(openSparta(f, b));
        auto reader = disk::readerFor(f.disk);
        const disk::DirectoryTree tree = reader->walk();
        // The main directory counts as one, beside GAMES and OLD.
        ASSERT_EQ(tree.dirs.size(), 3u);
        std::vector<std::string> paths;
        for (std::size_t e = 0; e < tree.entries.size(); ++e)
            paths.push_back(tree.displayPath(int32_t(e)));
        // All entries of one directory stand together before those of the next level, whatever
        // order they were added in: DEEP was added before HOLEY but comes last. The indexes used
        // below follow from this list: 0 BIG, 2 EMPTY, 4 HOLEY, 5 DEEP.
        EXPECT_EQ(paths, (std::vector<std::string>{"BIG.DAT", "GAMES", "EMPTY", "GAMES>OLD",
                                                   "GAMES>HOLEY.DAT", "GAMES>OLD>DEEP.COM"}));
        // {0, 1} stands for BIG, the first entry added to directory 0. Its length fills two maps
        // exactly and needs one more data sector, so reading it follows the map chain into a third
        // map.
        EXPECT_EQ(b.maps({0, 1}).size(), 3u);
        const auto read = [&](int32_t e) { return reader->read(tree.entries[std::size_t(e)]); };
        EXPECT_EQ(read(0).bytes, big);
        EXPECT_EQ(read(2).bytes, Bytes{});
        EXPECT_EQ(read(2).end, ChainEnd::Normal);
        EXPECT_EQ(read(5).bytes, counting(500, 9));
        Bytes expected = counting(3 * size, 1);
        // A hole reads as zeros and keeps its place, so the third sector's bytes still start at 2
        // * size. A reader that skipped the hole would return only two sectors.
        std::fill(expected.begin() + size, expected.begin() + 2 * size, 0);
        EXPECT_EQ(read(4).bytes, expected);
        EXPECT_EQ(tree.entries[5].stamp, SpartaImageBuilder::STAMP);
        const disk::CheckReport report = reader->check();
        EXPECT_TRUE(report.healthy()) << disk::findingText(report.findings[0]);
        // BIG, EMPTY, DEEP and HOLEY; the deleted file is not counted, and the directories include
        // the main one.
        EXPECT_EQ(report.files, 4);
        EXPECT_EQ(report.directories, 3);
        (void)deep;
    }
}

// Each kind of damage: how reading the hurt file ends, and what the check finds.
TEST(SpartaReader, DamageEndsBoundedWithItsFinding) {
    struct Case {
        const char* what;
        // Changes the built image before it is written. A plain function pointer is enough because
        // the lambdas capture nothing and get what they need as arguments.
        void (*hurt)(SpartaImageBuilder&, const SpartaEntry& file, int32_t dir);
        ChainEnd read;  // reading FILE.DAT
        FindingKind finding;
    };
    // The cases from the first map entry on leave FILE.DAT itself readable, so its read ends
    // Normal and only the check reports the damage.
    const Case cases[] = {
        {"map chain loops",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             const int32_t m = b.maps(file)[0];
             // Bytes 0 and 1 of a map sector hold the next map's number, low byte first. The
             // second map now leads back to the first, and without the greater length the read
             // would be finished before it followed that link.
             b.poke(b.maps(file)[1], 0, {uint8_t(m & 0xFF), uint8_t(m >> 8)});
             b.setLength(file, 3 * b.perMap() * 128);  // reading needs the third map
         },
         ChainEnd::Looped, FindingKind::ChainLoop},
        {"next map outside the disk",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             // FILE.DAT is 5 bytes longer than one map covers, so the read must follow this link
             // and cannot end normally on the first map alone.
             b.poke(b.maps(file)[0], 0, {0x10, 0x27});  // 10000
         },
         ChainEnd::Broken, FindingKind::ChainLeaves},
        {"data sector outside the disk",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             // The data sector numbers of a map start at byte 4, so this replaces the file's first
             // data sector with 65535 on a disk of 720.
             b.poke(b.maps(file)[0], 4, {0xFF, 0xFF});
         },
         ChainEnd::Broken, FindingKind::ChainLeaves},
        {"length beyond the map",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             // Claims 16777215 bytes, while the whole image has only 720 * 128 = 92160. The read
             // has to stop when the maps run out and must not trust the length.
             b.setLength(file, 0xFFFFFF);
         },
         ChainEnd::Broken, FindingKind::LengthBeyondMap},
        {"first map outside the disk",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             (void)file;
             b.addRawEntry(0, 0x08, 5000, 10, "LOST    DAT");
         },
         ChainEnd::Normal, FindingKind::BadStart},
        {"two files share a data sector",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             const int32_t s = b.dataSectors(file)[0];
             const SpartaEntry other = b.addFile("OTHER", "DAT", counting(10));
             // OTHER's first data sector now points at the one FILE already owns. Both files can
             // still be read, so only a count of owners over the whole disk finds it.
             b.poke(b.maps(other)[0], 4, {uint8_t(s & 0xFF), uint8_t(s >> 8)});
         },
         ChainEnd::Normal, FindingKind::CrossLink},
        {"directory contains itself",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t dir) {
             // The new entry in DIR has DIR's own map as its start, so a walk that entered it
             // would never come to an end. Status 0x28 is the 0x08 of a file in use plus the
             // subdirectory bit.
             b.addRawEntry(dir, 0x28, b.directoryMap(dir), 46, "SELF");
         },
         ChainEnd::Normal, FindingKind::DirectoryShared},
        {"bitmap sector outside the disk",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t) {
             // Moves the bitmap to sector 0x3000 = 12288. Reading a file needs only its maps, so
             // FILE.DAT is not affected.
             b.poke(1, 16, {0x00, 0x30});
         },
         ChainEnd::Normal, FindingKind::BitmapOutside},
        {"free count differs",
         [](SpartaImageBuilder& b, const SpartaEntry&, int32_t) {
             // Sets the stored free count to 1, while the nearly empty disk has hundreds of free
             // sectors in its bitmap.
             b.poke(1, 13, {0x01, 0x00});
         },
         ChainEnd::Normal, FindingKind::FreeCount},
        {"sector used but marked free",
         [](SpartaImageBuilder& b, const SpartaEntry& file, int32_t) {
             const int32_t s = b.dataSectors(file)[0];
             // A set bit means free, with the highest bit first: sector 21 is byte 2, mask 0x80 >>
             // 5 = 0x04. For 720 sectors the byte index stays at 90 or below, inside the one
             // 128-byte bitmap sector.
             b.sector(4)[std::size_t(s / 8)] |= uint8_t(0x80 >> (s % 8));
         },
         ChainEnd::Normal, FindingKind::BitmapUsedFree},
    };
    for (const Case& c : cases) {
        SpartaImageBuilder b(720, 128);
        const int32_t dir = b.addDirectory("DIR");
        // The 5 extra bytes force a second map, which the chain cases need.
        const SpartaEntry file =
            b.addFile("FILE", "DAT", counting(std::size_t(b.perMap()) * 128 + 5));
        c.hurt(b, file, dir);
        DiskFixture f;
        ASSERT_TRUE(openSparta(f, b)) << c.what;
        auto reader = disk::readerFor(f.disk);
        const disk::DirectoryTree tree = reader->walk();
        for (const disk::RawEntry& e : tree.entries) {
            const disk::FileContent content = reader->read(e);
            // No read may return more than the entry claims, however the chain runs. The lower
            // bound of 0 keeps a negative length from turning into a huge unsigned limit.
            EXPECT_LE(content.bytes.size(), std::size_t(std::max<int64_t>(e.bytes, 0))) << c.what;
            // The index comes from the address of e inside tree.entries, so the loop has to take
            // the entries by reference; a copy would give a meaningless difference.
            if (tree.displayName(int32_t(&e - tree.entries.data())) == "FILE.DAT") {
                EXPECT_EQ(content.end, c.read) << c.what;
            }
        }
        const disk::CheckReport report = reader->check();
        // The expected kind only has to be among the findings, since one damaged spot may bring
        // further ones with it.
        const bool found = std::any_of(report.findings.begin(), report.findings.end(),
                                       [&](const disk::Finding& x) { return x.kind == c.finding; });
        EXPECT_TRUE(found) << c.what << ": "
                           << (report.findings.empty() ? "healthy"
                                                       : disk::findingText(report.findings[0]));
    }
}

TEST(SpartaReader, BootFaultsKeepTheFilesUnread) {
    SpartaImageBuilder b(720, 128);
    b.poke(1, 31, {0});  // claims 256-byte sectors
    DiskFixture f;
    ASSERT_TRUE(openSparta(f, b));
    // The image is opened as SpartaDOS all the same; the contradiction between the boot sector's
    // 256 and the real 128 bytes is reported by spartaFault.
    EXPECT_EQ(disk::spartaFault(f.disk, disk::readSpartaBoot(f.disk)),
              disk::SpartaFault::SectorSize);
    SpartaImageBuilder c(720, 128);
    c.poke(1, 9, {0x00, 0x40});  // main directory map 16384
    DiskFixture g;
    ASSERT_TRUE(openSparta(g, c));
    EXPECT_EQ(disk::spartaFault(g.disk, disk::readSpartaBoot(g.disk)), disk::SpartaFault::MainMap);
    const disk::DirectoryTree tree = disk::walkSpartaTree(g.disk);
    // Even with no readable main directory the tree has its first element, which tells why it is
    // empty.
    EXPECT_EQ(tree.dirs[0].end, disk::DirectoryEnd::OutsideDisk);
    EXPECT_TRUE(tree.entries.empty());
}

// The viewers' reader (LESEFILE, LESETEXT) takes a SpartaDOS file's bytes from the hook.
TEST(SpartaReader, ViewersReadThroughTheFileHook) {
    SpartaImageBuilder b(720, 128);
    const SpartaEntry e = b.addFile("README", "TXT", std::string("Hi\x9bthere\x9b"));
    DiskFixture f;
    ASSERT_TRUE(openSparta(f, b));
    const int32_t map = b.maps(e)[0];
    // The hook is asked by first map sector and answers any other start with an empty file.
    f.disk.fileBytes = [&](int32_t start, bool& complete) {
        complete = true;
        return start == map ? disk::readSpartaFile(f.disk, map, 10).bytes : Bytes{};
    };
    // LESEFILE returns the highest index in APUFFER, not a count, so the 10 bytes from the hook
    // give 9.
    EXPECT_EQ(f.disk.LESEFILE(map), 9);
    EXPECT_EQ(f.disk.APUFFER[2], 0x9B);
    EXPECT_EQ(f.disk.LESETEXT(map), 9);
    // LESETEXT turns the ATASCII line end 0x9B into a carriage return at the same position, so the
    // length does not change.
    EXPECT_EQ(f.disk.APUFFER[2], 0x0D);
    bool complete = false;
    // Here the result is the bytes themselves, hence 10 and not 9, and the hook's complete flag is
    // passed on to the caller.
    EXPECT_EQ(f.disk.readWholeFile(map, &complete).size(), 10u);
    EXPECT_TRUE(complete);
}

}  // namespace
}  // namespace korvel::test

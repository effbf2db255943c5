// The working copy: what LESEPCFILE puts into it, sector reads and writes, SAVEFILE and
// LOESCHETEMP.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// A file that cannot be opened gives an empty vector, just like an empty one, so tests that care
// about the difference ask the file system.
std::vector<uint8_t> fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A DD disk whose sectors 1-4 start with their own number.
DiskImageBuilder numberedDoubleDensity() {
    DiskImageBuilder b(720, 256);
    for (uint8_t s = 1; s <= 4; ++s) b.poke(s, 0, {s, 0xEE});
    // Marks the very last byte of the disk, so a shift of the data behind the boot sectors shows
    // at the far end as well.
    b.poke(720, 255, {0x77});
    return b;
}
}  // namespace

TEST(WorkingCopy, DoubleDensityBothLayoutsPutSectorNAtNMinus1Times256) {
    // The two files differ by 3 * 128 = 384 bytes, since one stores sectors 1 to 3 with 128 bytes
    // each. The copy must have 184320 bytes in both cases.
    for (auto options : {AtrOptions(), AtrOptions().fullBoot()}) {
        DiskFixture f;
        ASSERT_TRUE(f.open(numberedDoubleDensity(), "DD.ATR", options));
        bool shortBoot = options.boot == BootLayout::Short;
        EXPECT_EQ(f.disk.LAYOUT,
                  shortBoot ? disk::ImageLayout::ShortBootSectors : disk::ImageLayout::Plain);
        const auto& copy = f.disk.workingCopy();
        ASSERT_EQ(copy.size(), 720u * 256);
        // Sectors 1 to 3 test the widened boot records, sector 4 the first record behind them.
        for (uint8_t s = 1; s <= 4; ++s) EXPECT_EQ(copy[(s - 1) * 256u], s);
        EXPECT_EQ(copy[720u * 256 - 1], 0x77);
        EXPECT_EQ(fileBytes(f.disk.workingCopyPath()),
                  std::vector<uint8_t>(copy.begin(), copy.end()));
        // The second half of a short boot sector is zero in the copy.
        EXPECT_EQ(f.disk.READATSEKTOR(2), 256);
        EXPECT_EQ(f.disk.APUFFER[0], 2);
        // Holds for both layouts, as nothing was put into this half of sector 2.
        EXPECT_EQ(f.disk.APUFFER[128], 0);
    }
}

TEST(WorkingCopy, SmallShortBootImagesKeepTheirBytesInTheFirstHalves) {
    const std::vector<uint8_t> whole = numberedDoubleDensity().atrBytes();
    // {bytes the header claims, bytes of data in the file}: a file may hold more than claimed.
    for (auto [claim, body] : {std::pair<std::size_t, std::size_t>{128, 128},
                               {128, 250},
                               {384, 400},
                               {640, 700},
                               {896, 1000}}) {
        DiskFixture f;
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + 16 + static_cast<long>(body));
        // Writes the claimed length into the header as a paragraph count, low byte first. The
        // header must claim no more than the file holds, or the format check would refuse the
        // image.
        cut[2] = static_cast<uint8_t>(claim / 16);
        cut[3] = static_cast<uint8_t>(claim / 16 / 256);
        writeBytes(f.images.path(), "CUT.ATR", cut);
        ASSERT_TRUE(f.openExisting("CUT.ATR")) << body;
        ASSERT_EQ(f.disk.LAYOUT, disk::ImageLayout::ShortBootSectors);
        // Data counts in whole paragraphs of 16 bytes: 250 bytes keep 240 and 700 keep 688.
        const std::size_t kept = body - body % 16;
        const auto& copy = f.disk.workingCopy();
        // Each of the three boot sectors grows by 128 bytes, 384 in all, and the copy has room for
        // at least those three, 768 bytes. With 688 bytes kept it is 384 + 688 = 1072.
        ASSERT_EQ(copy.size(), std::max<std::size_t>(384 + kept, 768)) << body;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            // Where byte i of the copy comes from in the file's data, if anywhere.
            const std::size_t from =
                i >= 768 ? i - 384 : (i % 256 < 128 ? i / 256 * 128 + i % 256 : kept);
            const uint8_t want = from < kept ? cut[16 + from] : 0;
            ASSERT_EQ(copy[i], want) << "data " << body << ", byte " << i;
        }
    }
}

TEST(WorkingCopy, HeaderSkippedAndPartialBlockDropped) {
    DiskFixture f;
    auto bytes = DiskImageBuilder().atrBytes();
    bytes.push_back(0x55);  // 92177 bytes: more data than the header claims
    writeBytes(f.images.path(), "ODD.ATR", bytes);
    ASSERT_TRUE(f.openExisting("ODD.ATR"));
    EXPECT_EQ(f.disk.workingCopy().size(), 92160u);
    // FGROESSE keeps the length of the PC file with header and stray byte, while the copy holds
    // 720 * 128 bytes of disk data.
    EXPECT_EQ(f.disk.FGROESSE, 92177);
}

TEST(WorkingCopy, SpartaMarkIsByteSevenOfSectorOne) {
    for (bool dd : {false, true}) {
        DiskFixture f;
        DiskImageBuilder b(720, dd ? 256 : 128);
        // The value 0x80 at index 6 alone must not count as the mark.
        b.poke(1, 6, {0x80});
        ASSERT_TRUE(f.open(b));
        EXPECT_FALSE(f.disk.SPARTA);
        b.markSparta();
        // The mark is looked for when an image is opened, so the changed image has to be opened
        // again in the same fixture.
        ASSERT_TRUE(f.open(b));
        EXPECT_TRUE(f.disk.SPARTA);
    }
}

TEST(WorkingCopy, SectorReadsOutsideTheDiskLeaveTheBufferAlone) {
    DiskFixture f;
    DiskImageBuilder b;
    b.poke(720, 0, {0x42});
    ASSERT_TRUE(f.open(b));
    // A known fill shows whether a refused read touched the buffer, and below how far a valid one
    // reached.
    f.disk.APUFFER.fill(0xAA);
    for (int32_t s : {0, -1, 721, 100000}) {
        EXPECT_EQ(f.disk.READATSEKTOR(s), -1) << s;
        EXPECT_FALSE(f.disk.WRITEATSEKTOR(s)) << s;
    }
    EXPECT_EQ(f.disk.APUFFER[0], 0xAA);
    EXPECT_EQ(f.disk.READATSEKTOR(720), 128);
    EXPECT_EQ(f.disk.APUFFER[0], 0x42);
    EXPECT_EQ(f.disk.APUFFER[128], 0xAA);  // only one record moved
}

TEST(WorkingCopy, OddSectorSizeUses128ByteRecordsInsideTheCopy) {
    DiskFixture f;
    // 512-byte sectors claimed: 180 sectors, read as 128-byte records.
    ASSERT_TRUE(f.open(DiskImageBuilder(), "BIG.ATR", AtrOptions().withSectorSize(512)));
    EXPECT_EQ(f.disk.READATSEKTOR(180), 128);
    // A header claiming 1-byte sectors: far more sector numbers than records.
    DiskFixture g;
    ASSERT_TRUE(g.open(DiskImageBuilder(), "ONE.ATR", AtrOptions().withSectorSize(1)));
    EXPECT_EQ(g.disk.SEK_MAX, 92160);
    // The 92160 bytes hold 720 records of 128. Sector 721 is within SEK_MAX but has no record, so
    // a read must be checked against the size of the copy as well.
    EXPECT_EQ(g.disk.READATSEKTOR(720), 128);
    EXPECT_EQ(g.disk.READATSEKTOR(721), -1);
    EXPECT_EQ(g.disk.ATLISTE(), -1);
}

TEST(WorkingCopy, WrittenSectorIsSeenByReadsAndInTheFile) {
    DiskFixture f;
    ASSERT_TRUE(f.open(DiskImageBuilder()));
    f.disk.APUFFER.fill(0x11);
    ASSERT_TRUE(f.disk.WRITEATSEKTOR(5));
    // Clears the buffer, or the read would seem to work with the bytes that were just written from
    // it.
    f.disk.APUFFER.fill(0);
    EXPECT_EQ(f.disk.READATSEKTOR(5), 128);
    EXPECT_EQ(f.disk.APUFFER[127], 0x11);
    auto file = fileBytes(f.disk.workingCopyPath());
    // Sector 5 starts at 4 * 128 = 512, as sectors count from 1. The write must reach the file at
    // once and leave its length alone.
    EXPECT_EQ(file[4 * 128], 0x11);
    EXPECT_EQ(file[5 * 128], 0x00);  // sector 6 untouched
    EXPECT_EQ(file.size(), 92160u);
}

TEST(WorkingCopy, KeptInMemoryNeedsNoFolderAndWritesNoFile) {
    DiskFixture f;
    DiskImageBuilder().writeAtr(f.images.path(), "OK.ATR");
    f.disk.TMPPFAD(f.start.str() + "/no/such/folder");  // would fail if a file were written
    // Has to be set before the image is opened, since opening is what would write the copy.
    f.disk.KEEPINMEMORY();
    ASSERT_TRUE(f.openExisting("OK.ATR"));
    EXPECT_EQ(f.disk.IOSTA, 0);
    f.disk.APUFFER.fill(0x22);
    ASSERT_TRUE(f.disk.WRITEATSEKTOR(7));
    f.disk.APUFFER.fill(0);
    EXPECT_EQ(f.disk.READATSEKTOR(7), 128);
    EXPECT_EQ(f.disk.APUFFER[0], 0x22);
    f.disk.LOESCHETEMP();
    EXPECT_TRUE(f.dialogs.messages.empty());
    // Opening, writing a sector and deleting the copy must all leave the start folder without a
    // file.
    EXPECT_TRUE(std::filesystem::is_empty(f.start.path()));
}

TEST(WorkingCopy, ReplacesALinkInsteadOfWritingThroughIt) {
    DiskFixture f;
    TempFolder other;
    auto victim = writeBytes(other.path(), "victim", {1, 2, 3});
    // The path of the copy is known before an image is open, so the link can be put there first.
    // Opening a link for writing would overwrite its target, so the old entry has to be removed
    // and a new file made.
    std::filesystem::create_symlink(victim, f.disk.workingCopyPath());
    ASSERT_TRUE(f.open(DiskImageBuilder()));
    EXPECT_EQ(fileBytes(victim), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::is_symlink(f.disk.workingCopyPath()));
}

TEST(WorkingCopy, MissingImageOrStartFolderIsReported) {
    DiskFixture f;
    // Called without SEKFORMAT before it, because that call fails quietly. The number in the
    // message is the error code, 2 for ENOENT.
    f.disk.LESEPCFILE("GONE.ATR");
    EXPECT_EQ(f.disk.IOSTA, ENOENT);
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].text, "I/O-Error #2");
    EXPECT_FALSE(f.disk.hasImage());

    DiskFixture g;
    DiskImageBuilder().writeAtr(g.images.path(), "OK.ATR");
    g.disk.TMPPFAD(g.start.str() + "/no/such/folder");
    // The format check just reads the image, so it succeeds even though the folder for the copy
    // does not exist. The failure comes when LESEPCFILE writes, and must leave no image loaded.
    ASSERT_TRUE(g.disk.SEKFORMAT("OK.ATR"));
    g.disk.LESEPCFILE("OK.ATR");
    EXPECT_GT(g.disk.IOSTA, 0);
    EXPECT_FALSE(g.disk.hasImage());
    EXPECT_EQ(g.dialogs.messages.size(), 1u);
}

TEST(WorkingCopy, SaveFileWritesBytesZeroToLn) {
    DiskFixture f;
    f.disk.APUFFER[0] = 'A';
    f.disk.APUFFER[1] = 'B';
    auto one = f.start.path() / "one.bin";
    auto none = f.start.path() / "none.bin";
    // The second argument is the last index, so 0 writes one byte and -1 still creates an empty
    // file.
    f.disk.SAVEFILE(one.string(), 0);
    f.disk.SAVEFILE(none.string(), -1);
    EXPECT_EQ(fileBytes(one), (std::vector<uint8_t>{'A'}));
    EXPECT_TRUE(std::filesystem::exists(none));
    EXPECT_EQ(std::filesystem::file_size(none), 0u);
    f.disk.SAVEFILE(f.start.str() + "/missing/x.bin", 5);
    // A count of one also proves that the two saves before were silent.
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Error);
}

TEST(WorkingCopy, LoeschetempRemovesTheCopyAndIgnoresAMissingOne) {
    DiskFixture f;
    ASSERT_TRUE(f.open(DiskImageBuilder()));
    f.disk.LOESCHETEMP();
    EXPECT_FALSE(std::filesystem::exists(f.disk.workingCopyPath()));
    // The second call finds no file, which is a normal state and must not raise a message.
    f.disk.LOESCHETEMP();
    EXPECT_TRUE(f.dialogs.messages.empty());
}

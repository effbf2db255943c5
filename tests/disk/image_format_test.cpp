// Format check: which files are accepted, with which geometry, and which message a refused
// one shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "disk/image/disk_image.h"
#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
// Expected values of SEK_LN, SEK_MAX, DD and MSK after a format check. An msk of 3 keeps two high
// bits of a sector link, 255 keeps the whole byte.
struct Geometry {
    int32_t sekLn, sekMax;
    bool dd;
    uint8_t msk;
};

// Uses EXPECT throughout, so one run shows every field that differs, and what names the table row
// in the output.
void expectGeometry(const disk::AtariDisk& d, const Geometry& g, const std::string& what) {
    EXPECT_EQ(d.SEK_LN, g.sekLn) << what;
    EXPECT_EQ(d.SEK_MAX, g.sekMax) << what;
    EXPECT_EQ(d.DD, g.dd) << what;
    EXPECT_EQ(d.MSK, g.msk) << what;
}
}  // namespace

// An XFD file has no header, so its length alone decides: 720 * 128 = 92160, 1040 * 128 = 133120,
// 720 * 256 = 184320 and 1440 * 256 = 368640 bytes. The 1040-sector disk keeps mask 3 although its
// last sectors need more than ten bits.
TEST(ImageFormat, XfdSizesGiveTheirGeometry) {
    struct Case {
        int32_t sectors, size;
        Geometry g;
    } cases[] = {
        {720, 128, {128, 720, false, 3}},
        {1040, 128, {128, 1040, false, 3}},
        {720, 256, {256, 720, true, 3}},
        {1440, 256, {256, 1440, true, 255}},
    };
    for (const auto& c : cases) {
        DiskFixture f;
        DiskImageBuilder(c.sectors, c.size).writeXfd(f.images.path(), "DISK.xfd");
        ASSERT_TRUE(f.disk.SEKFORMAT("DISK.xfd")) << c.sectors;
        expectGeometry(f.disk, c.g, "xfd " + std::to_string(c.sectors));
        EXPECT_EQ(f.disk.LAYOUT, disk::ImageLayout::Plain);
    }
}

// A header counts paragraphs of 16 bytes, so a 720-sector SD disk has 92160 / 16 = 5760. A count
// of 11520 would mean 1440 sectors, which the file does not hold, and is accepted as half of that.
// A count of 5000 means 80000 bytes or 625 sectors, and the rest of the file is ignored. With
// 512-byte sectors the same 92160 bytes make 180.
TEST(ImageFormat, AtrHeaderCases) {
    struct Case {
        const char* what;
        int32_t sectors, size;
        AtrOptions options;
        bool ok;
        Geometry g;
    } cases[] = {
        {"plain SD", 720, 128, {}, true, {128, 720, false, 3}},
        {"doubled paragraph count",
         720,
         128,
         AtrOptions().withParagraphs(11520),
         true,
         {128, 720, false, 3}},
        {"more data than claimed",
         720,
         128,
         AtrOptions().withParagraphs(5000),
         true,
         {128, 625, false, 3}},
        {"1040 sectors keep file numbers", 1040, 128, {}, true, {128, 1040, false, 3}},
        {"1041 sectors link plainly", 1041, 128, {}, true, {128, 1041, false, 255}},
        {"DD with short boot sectors", 720, 256, {}, true, {256, 720, true, 3}},
        {"DD with full boot sectors", 720, 256, AtrOptions().fullBoot(), true, {256, 720, true, 3}},
        {"512-byte sector size",
         720,
         128,
         AtrOptions().withSectorSize(512),
         true,
         {512, 180, false, 3}},
    };
    for (const auto& c : cases) {
        DiskFixture f;
        DiskImageBuilder(c.sectors, c.size).writeAtr(f.images.path(), "DISK.ATR", c.options);
        EXPECT_EQ(f.disk.SEKFORMAT("DISK.ATR"), c.ok) << c.what;
        // Runs after SEKFORMAT because that call fills the fields. The default options store the
        // three boot sectors short, so the DD rows differ in file length but must give the same
        // geometry.
        expectGeometry(f.disk, c.g, c.what);
        EXPECT_TRUE(f.dialogs.messages.empty()) << c.what;
    }
}

// The 92161 bytes are one more than the SD size, so XFD lengths must match exactly. A single 0x96
// is too short for a header and counts as an unknown format, not as a damaged image. A sector size
// of 0 must be refused before it is used to work out a sector count.
TEST(ImageFormat, RefusedImagesShowTheirMessage) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"XFD of another size", "X.XFD", std::vector<uint8_t>(92161), "Image-File beschaedigt"},
        {"wrong signature", "X.ATR",
         DiskImageBuilder().atrBytes(AtrOptions().withSignature(0x0297)), "unbekanntes Format"},
        {"file shorter than a header", "X.ATR", std::vector<uint8_t>{0x96}, "unbekanntes Format"},
        // 11519 paragraphs: 1439 sectors do not fit, 719 are not exactly the file.
        {"inconsistent size", "X.ATR",
         DiskImageBuilder().atrBytes(AtrOptions().withParagraphs(11519)), "Image-File beschaedigt"},
        {"sector size 0", "X.ATR", DiskImageBuilder().atrBytes(AtrOptions().withSectorSize(0)),
         "Image-File beschaedigt"},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps the message list empty, so the count of one below
        // belongs to this image.
        DiskFixture f;
        writeBytes(f.images.path(), c.name, c.bytes);
        EXPECT_FALSE(f.disk.SEKFORMAT(c.name)) << c.what;
        // Must stop the test on a mismatch, since the lines below index the first message.
        ASSERT_EQ(f.dialogs.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.dialogs.messages[0].text, c.message) << c.what;
        EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Error);
        EXPECT_EQ(f.dialogs.messages[0].buttons, platform::Buttons::Ok);
    }
}

TEST(ImageFormat, TruncatedImageIsRefusedInEitherLayout) {
    for (auto options : {AtrOptions(), AtrOptions().fullBoot()}) {
        DiskFixture f;
        auto bytes = DiskImageBuilder(720, 256).atrBytes(options);
        // 4096 bytes are 16 whole sectors of 256, so the length still fits the sector size. The
        // cut shows when the length is compared with what the header claims.
        bytes.resize(bytes.size() - 4096);
        writeBytes(f.images.path(), "CUT.ATR", bytes);
        EXPECT_FALSE(f.disk.SEKFORMAT("CUT.ATR"));
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].text, "Image-File beschaedigt");
    }
}

TEST(ImageFormat, MissingFileOrFolderFailsQuietlyWithCode) {
    DiskFixture f;
    EXPECT_FALSE(f.disk.SEKFORMAT("NONE.ATR"));
    EXPECT_EQ(f.disk.IOSTA, ENOENT);
    std::filesystem::create_directory(f.images.path() / "DIR.ATR");
    EXPECT_FALSE(f.disk.SEKFORMAT("DIR.ATR"));
    // Which code a folder gives in place of a file depends on the platform, so the test asks for a
    // positive one and no particular number.
    EXPECT_GT(f.disk.IOSTA, 0);
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST(ImageFormat, EnglishMessages) {
    DiskFixture f;
    // SPX 2 selects the English texts. The 100 bytes match none of the XFD sizes, so this is the
    // refusal that reads "Image-File beschaedigt" in German.
    f.sprache.SPX = 2;
    writeBytes(f.images.path(), "X.XFD", std::vector<uint8_t>(100));
    f.disk.SEKFORMAT("X.XFD");
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].text, "Corrupt image file");
}

// An index run parses image after image into one DiskImage: what it gives must be what a fresh
// parse gives, also where the room it takes back held another image's bytes (the second halves
// of a short-boot image's boot records are zero), and a refused image leaves no sectors.
TEST(ImageFormat, ParsingIntoReusedRoomGivesWhatAFreshParseGives) {
    DiskImageBuilder dd(720, 256);
    dd.addFile("SHORT", "TXT", "BOOT RECORDS STORED SHORT\x9b");
    const std::vector<uint8_t> ddBytes = dd.atrBytes();  // sectors 1-3 stored with 128 bytes
    std::vector<uint8_t> filler(ddBytes);
    // The fill starts behind the 16 header bytes, so the filler still parses as the same
    // short-boot DD image.
    std::fill(filler.begin() + 16, filler.end(), 0xEE);  // every record byte non-zero

    disk::DiskImage reused;
    // The first round starts with an empty object, the second with one that already held both
    // images, so both the growing and the reusing path are compared with a fresh parse.
    for (int round = 0; round < 2; ++round) {
        // The filler has to come first: its 0xEE bytes then lie where the next parse must leave
        // zeros, and a second half that is not cleared would show.
        ASSERT_TRUE(disk::parseImageInto(filler, false, reused));
        ASSERT_TRUE(disk::parseImageInto(ddBytes, false, reused));
        const auto fresh = disk::parseImage(ddBytes, false);
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(reused.shortBoot);
        EXPECT_EQ(reused.sectorSize, fresh->sectorSize);
        EXPECT_EQ(reused.sectorCount, fresh->sectorCount);
        EXPECT_EQ(reused.header, fresh->header);
        // The form with both end iterators compares the lengths as well, so records left over at
        // the end would fail.
        EXPECT_TRUE(std::equal(reused.records.begin(), reused.records.end(), fresh->records.begin(),
                               fresh->records.end()));
    }
    // The data begins with 0x96 0x96, which is not the signature. Besides returning false, the
    // call must reset the sector count, or sector(1) would still hand out bytes of the image
    // before.
    EXPECT_FALSE(disk::parseImageInto(std::vector<uint8_t>(1000, 0x96), false, reused));
    EXPECT_EQ(reused.sectorCount, 0);
    EXPECT_TRUE(reused.sector(1).empty());
}

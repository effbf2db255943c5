/*
 * Checks how the working copy of an opened image is saved to a host file: the ATR header, the
 * layout of the boot sectors, and what is left behind when saving fails. Most tests build an
 * image, open it through the fixture, perhaps change a sector in the working copy, save, and
 * compare the file byte by byte. The original file is the yardstick, so an unwanted change
 * elsewhere in the image shows up too.
 */
#include "sector_editor/image_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sector_editor/editor_fixture.h"
#include "sector_editor/sector_model.h"
#include "support/testdata.h"

namespace korvel::sector_editor {
namespace {

namespace fs = std::filesystem;
using test::AtrOptions;
using test::BootLayout;
using test::DiskImageBuilder;

// A file that cannot be opened gives an empty vector, which then fails the comparison with
// expected contents.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AtrHeader, ParagraphsAndSectorSize) {
    struct Case {
        uint32_t paragraphs;
        int32_t secLen;
        std::array<uint8_t, 7> bytes;
    };
    // A paragraph is 16 bytes: 720 * 128 / 16 = 5760 = 0x1680, stored low byte first in bytes 2-3.
    // The sector size follows in bytes 4-5. A count above 16 bits continues in byte 6, as the last
    // case shows: 0x12345 gives 45 23 there and 01 at the end.
    const Case cases[] = {
        {5760, 128, {0x96, 0x02, 0x80, 0x16, 0x80, 0x00, 0x00}},   // 720 x 128
        {23040, 256, {0x96, 0x02, 0x00, 0x5A, 0x00, 0x01, 0x00}},  // 1440 x 256
        {0x12345, 256, {0x96, 0x02, 0x45, 0x23, 0x00, 0x01, 0x01}},
    };
    for (const auto& c : cases) {
        auto h = atrHeader(c.paragraphs, c.secLen);
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), h.begin())) << c.paragraphs;
        EXPECT_TRUE(std::all_of(h.begin() + 7, h.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST(AtrHeader, ExtensionTestIgnoresCase) {
    EXPECT_TRUE(hasAtrExtension("/a/b.ATR"));
    EXPECT_TRUE(hasAtrExtension("b.atr"));
    EXPECT_TRUE(hasAtrExtension("b.aTr"));
    EXPECT_FALSE(hasAtrExtension("b.xfd"));
    // A name without a dot has no extension, and in the next line the last extension is the one
    // that counts.
    EXPECT_FALSE(hasAtrExtension("atr"));
    EXPECT_FALSE(hasAtrExtension("b.atr.bak"));
}

struct SaveImageTest : test::EditorFixture {
    // Saves the working copy and returns the file's bytes.
    std::vector<uint8_t> save(const std::string& name) {
        // A failed save is recorded without stopping the test; the comparison by the caller then
        // fails as well.
        EXPECT_TRUE(COPYDISKFILE(disk, dialogs, (folder.path() / name).string()));
        return readFile(folder.path() / name);
    }
};

TEST_F(SaveImageTest, AtrHeaderCountsTheSavedData) {
    struct Case {
        int32_t sectors, secLen;
        BootLayout boot;
        uint16_t paragraphs;
    };
    // With short boot sectors the data is 3 * 128 + 1437 * 256 = 368256 bytes, which is 23016
    // paragraphs, 24 fewer than with full ones.
    const Case cases[] = {
        {720, 128, BootLayout::Short, 5760},
        {1440, 256, BootLayout::Full, 23040},
        {1440, 256, BootLayout::Short, 23016},  // sectors 1-3 stay 128 bytes each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paragraphs);
        DiskImageBuilder image(c.sectors, c.secLen);
        image.addFile("DATA", "BIN", std::string(1000, 'd'));
        AtrOptions options;
        options.boot = c.boot;
        openImage(image, "IN.ATR", options);
        auto saved = save("OUT.ATR");
        // Nothing was edited, so header and data must both come out identical to the input.
        EXPECT_EQ(saved, readFile(folder.path() / "IN.ATR"));
        EXPECT_EQ(saved[2] | saved[3] << 8, c.paragraphs);
    }
}

TEST_F(SaveImageTest, ShortBootImageRoundTripChangesOnlyTheEdits) {
    DiskImageBuilder image(720, 256);
    image.poke(1, 0, {0x00, 0x03, 0x00, 0x07});
    image.addFile("GAME", "COM", std::string(2000, 'g'));
    openImage(image, "DD.ATR");
    SectorEditor editor(disk, dialogs, sprache);
    // Otherwise each write would ask for confirmation and need a scripted answer.
    editor.options.Rueckfrage = false;
    handover.MODE = 0;
    // The typed sector numbers are hex, so "64" is sector 100. One edit lands in a short boot
    // sector and the other behind them, which tests both ways of computing the offset.
    for (auto [sector, byte] : {std::pair{"1", 5}, std::pair{"64", 200}}) {
        dialogs.inputAnswers.push_back(sector);
        editor.FormActivate(handover);
        editor.setByte(byte, 0xEE);
        ASSERT_TRUE(editor.SektorschreibenClick());
    }
    ASSERT_TRUE(editor.COPYDISKFILE((folder.path() / "DD2.ATR").string()));

    auto before = readFile(folder.path() / "DD.ATR");
    auto after = readFile(folder.path() / "DD2.ATR");
    ASSERT_EQ(after.size(), before.size());
    // Sector 100 comes after the 16-byte header, three boot sectors of 128 bytes and the 96
    // sectors 4-99 of 256 bytes: 16 + 384 + 24576 + 200 = 25176.
    const std::size_t boot1 = 16 + 5, sector100 = 16 + 3 * 128 + 96 * 256 + 200;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i == boot1 || i == sector100)
            EXPECT_EQ(after[i], 0xEE) << i;
        else if (after[i] != before[i])
            FAIL() << "byte " << i << " changed";
    }
    // A second disk object with its own TMPPFAD folder reads the saved file, so the first one's
    // working copy remains available for the comparison at the end.
    disk::AtariDisk reopened(dialogs, sprache);
    reopened.TMPPFAD((folder.path() / "re").string());
    fs::create_directory(folder.path() / "re");
    reopened.PCPFAD = folder.str();
    ASSERT_TRUE(reopened.SEKFORMAT("DD2.ATR"));
    reopened.LESEPCFILE("DD2.ATR");
    EXPECT_EQ(reopened.SEK_MAX, 720);
    EXPECT_TRUE(std::ranges::equal(reopened.workingCopy(), disk.workingCopy()));
}

TEST_F(SaveImageTest, OtherExtensionsGetNoHeader) {
    DiskImageBuilder image(720, 256);
    image.addFile("DATA", "BIN", std::string(500, 'd'));
    openImage(image);  // boot sectors stored short in the ATR
    // The three spellings show that the choice of layout does not depend on one particular case.
    for (const char* name : {"a.xfd", "b.XFD", "c.Xfd"}) {
        auto saved = save(name);
        EXPECT_EQ(saved, image.xfdBytes()) << name;  // full 256-byte boot sectors
        // 720 * 256, with neither a header nor shortened boot sectors.
        EXPECT_EQ(saved.size(), 184320u);
    }
}

TEST_F(SaveImageTest, ChosenNameKeepsItsCase) {
    openImage(DiskImageBuilder(720, 128));
    auto saved = save("Mixed.Atr");
    // 16 header bytes and 720 * 128 data bytes.
    EXPECT_EQ(saved.size(), 92176u);
    EXPECT_FALSE(fs::exists(folder.path() / "MIXED.ATR"));
}

TEST_F(SaveImageTest, SavingOverTheOpenImageReplacesIt) {
    openImage(DiskImageBuilder(720, 128));
    disk.APUFFER[0] = 0x42;
    // Changes the working copy alone; the image file gets the byte through the save below.
    ASSERT_TRUE(disk.WRITEATSEKTOR(720));
    auto saved = save("TEST.ATR");
    EXPECT_EQ(saved[16 + 719 * 128], 0x42);
    // A temporary file left over from replacing the image would raise the count to three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
        << "only the image and the working copy";
}

TEST_F(SaveImageTest, FailedSaveLeavesTheOriginalIntact) {
    openImage(DiskImageBuilder(720, 128));
    const auto original = readFile(folder.path() / "TEST.ATR");
    disk.APUFFER[0] = 0x42;
    // Has to come before the limit is lowered. The edit also makes the working copy differ from
    // the file, so a save that went through would be noticed.
    ASSERT_TRUE(disk.WRITEATSEKTOR(1));
    // A file size limit makes the write fail part-way, like a full disk.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4096 bytes is far below the 92176 the image needs. Only the soft limit is lowered, since an
    // unprivileged process could not raise the hard limit again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool ok = COPYDISKFILE(disk, dialogs, (folder.path() / "TEST.ATR").string());
    // Restored before the first check, so that no failing assertion can leave the limit in force
    // for later tests. The limit goes back before the signal handler does.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(disk.IOSTA, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Error);
    EXPECT_EQ(readFile(folder.path() / "TEST.ATR"), original);
    // The partly written file must be gone too.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// Real images of every density: one byte edited and written, the image saved under its own
// name in another folder; the saved file differs from the original in that byte only.
TEST_F(SaveImageTest, RealImagesRoundTrip) {
    KORVEL_REQUIRE_TESTDATA();
    const char* names[] = {"atrcopy_dos_sd_test1.atr", "atrcopy_dos_ed_test1.atr",
                           "atrcopy_dos_dd_test1.atr", "atrcopy_sd_dd_test1.atr",
                           "atrcopy_kboot_test1.atr",  "xedisk_DOS25.XFD"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path original = test::testdataDir() / "images" / name;
        // The image is read from the test data folder while the working copy and the saved file go
        // to the private one, so the test data is not written to.
        disk.TMPPFAD(folder.str());
        disk.PCPFAD = original.parent_path().string();
        ASSERT_TRUE(disk.SEKFORMAT(name));
        disk.LESEPCFILE(name);
        ASSERT_EQ(disk.IOSTA, 0);
        const int32_t sector = disk.SEK_MAX;  // the last sector: offsets depend on the layout
        ASSERT_EQ(disk.READATSEKTOR(sector), disk.SEK_LN);
        // Flipping all bits changes the byte whatever its value was; a fixed value might already
        // be there.
        disk.APUFFER[0] ^= 0xFF;
        ASSERT_TRUE(disk.WRITEATSEKTOR(sector));
        auto saved = save(name);
        auto before = readFile(original);
        ASSERT_EQ(saved.size(), before.size());
        // Counting back from the end works with or without a header and with short or full boot
        // sectors. For 720 sectors of 128 bytes in an ATR it is 92176 - 128 = 92048.
        const std::size_t edited = before.size() - static_cast<std::size_t>(disk.SEK_LN);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const uint8_t expected = i == edited ? before[i] ^ 0xFF : before[i];
            if (saved[i] != expected) FAIL() << "byte " << i;
        }
        // The dialogs are shared by all passes, so a message from an earlier image would show here
        // as well.
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(SaveImageTest, MissingFolderIsReported) {
    openImage(DiskImageBuilder(720, 128));
    // The folder "gone" was not created, so the target cannot be opened. The number in the message
    // is the one left in IOSTA.
    EXPECT_FALSE(COPYDISKFILE(disk, dialogs, (folder.path() / "gone" / "X.ATR").string()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "I/O-Error #2");
    EXPECT_EQ(disk.IOSTA, 2);
}

}  // namespace
}  // namespace korvel::sector_editor

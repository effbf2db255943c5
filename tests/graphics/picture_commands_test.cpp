// Reading the selected Atari file for the picture and character-set views, over a built disk.
#include "graphics/picture_commands.h"

#include <gtest/gtest.h>

#include "graphics/charset_view.h"
#include "graphics/picture_decoders.h"
#include "support/disk_fixture.h"

namespace korvel::graphics {
namespace {

// Loads four files from a built disk into the shared buffer and checks what the loaders leave in
// the hand-over record. SetUp writes and lists the disk, so a test can pass a list index: 0 GR15,
// 1 KOALA, 2 FONT, 3 PART. Picture loading guesses a type from the bytes, while character-set
// loading may first ask through the scripted dialogs.
struct Commands : ::testing::Test {
    test::DiskFixture f;
    selection::Uebergabe u;
    int32_t last = -1;

    void SetUp() override {
        test::DiskImageBuilder b;
        std::vector<uint8_t> gr15(7684, 0x1B), koala(7684, 0), font(1024, 0xFF), part(600, 0xFF);
        koala[0] = 0xFF;
        koala[1] = 0x80;
        b.addFile("GR15", "MIC", gr15);
        b.addFile("KOALA", "PIC", koala);
        b.addFile("FONT", "FNT", font);
        b.addFile("PART", "FNT", part);
        ASSERT_TRUE(f.open(b));
        last = f.disk.ATLISTE();
        ASSERT_EQ(last, 3);
    }
};

TEST_F(Commands, ShowPictureReadsTheFileAndGuessesTheFormat) {
    u.F_ABBR = true;
    ASSERT_TRUE(loadPictureFile(f.disk, u, 0));
    EXPECT_EQ(u.MODE, 1);
    EXPECT_EQ(u.TYP, GR15);
    EXPECT_EQ(u.I_AKT, 0);
    EXPECT_EQ(u.SEK_NR, f.disk.ALISTE[0].SECT);
    EXPECT_EQ(u.I_MAX, 7683);
    EXPECT_FALSE(u.F_ABBR);

    ASSERT_TRUE(loadPictureFile(f.disk, u, 1));
    EXPECT_EQ(u.TYP, KOALA) << "the Koala signature wins over the Graphics 15 size";

    // Index 128 names no listed file: the load fails, and TYP is back at GR8 instead of keeping
    // KOALA from the call before.
    EXPECT_FALSE(loadPictureFile(f.disk, u, 128));
    EXPECT_EQ(u.TYP, GR8);
}

TEST_F(Commands, CharsetOfStandardLengthOpensWithoutAQuestion) {
    EXPECT_TRUE(LADEZS(f.disk, u, 2, f.dialogs, f.sprache));
    EXPECT_EQ(u.I_MAX, 1023);
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST_F(Commands, OtherLengthsOpenOnlyAfterYes) {
    // No answer is scripted yet, so the question counts as refused; its message is still recorded,
    // which makes two by the end.
    EXPECT_FALSE(LADEZS(f.disk, u, 3, f.dialogs, f.sprache));
    f.dialogs.answers.push_back(platform::Answer::Yes);
    ASSERT_TRUE(LADEZS(f.disk, u, 3, f.dialogs, f.sprache));
    EXPECT_EQ(f.dialogs.messages.size(), 2u);
    EXPECT_EQ(u.I_MAX, 599);

    PixelSurface s(CHARSET_WIDTH, CHARSET_HEIGHT);
    Palette p;
    ZEIGEMONOZS(f.disk.APUFFER, u.I_MAX, s, p);
    // 600 bytes at 8 per character give characters 0 to 74. With 16 in a row, 74 = 4 * 16 + 10, so
    // it covers x 80-87 and y 32-39.
    EXPECT_EQ(s.at(87, 39), 0xFFFFFFu);  // last row of character 74
    EXPECT_EQ(s.at(88, 32), 0x000000u);  // character 75 is not in the file

    EXPECT_FALSE(LADEZS(f.disk, u, -1, f.dialogs, f.sprache));
    EXPECT_EQ(f.dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace korvel::graphics

// Graphics 8, Graphics 15 and GTIA decoders, and the format guess of the show-picture command.
#include <gtest/gtest.h>

#include "graphics/picture_decoders.h"
#include "picture_fixture.h"

namespace korvel::graphics {
namespace {

using test::PictureFixture;

// Feeds hand-made screen bytes to the three uncompressed decoders and compares pixels, palette and
// status texts with the expected ones. A row is 40 bytes in each mode, and the modes differ in how
// many bits make a pixel and how wide it is drawn. PictureFixture supplies the surface, palette,
// language, dialogs and status that a decoder reaches through its target. The last test checks how
// a picture type is guessed from file size and leading bytes.
constexpr Rgb WHITE = 0xFFFFFF, BLACK = 0x000000;

TEST(Graphics8, BitsOfARowLeftToRightThenNextRow) {
    PictureFixture f;
    // 41 bytes are one full row plus the first byte of row 1.
    std::vector<uint8_t> file(41, 0);
    file[0] = 0x81;   // leftmost and rightmost pixel of the first byte
    file[39] = 0x01;  // last pixel of the row
    file[40] = 0x80;  // first pixel of row 1
    f.decode(COLOR8BILD, file);
    EXPECT_EQ(f.at(0, 0), WHITE);
    for (int x = 1; x < 7; ++x) EXPECT_EQ(f.at(x, 0), BLACK) << x;
    EXPECT_EQ(f.at(7, 0), WHITE);
    EXPECT_EQ(f.at(318, 0), BLACK);
    EXPECT_EQ(f.at(319, 0), WHITE);
    EXPECT_EQ(f.at(0, 1), WHITE);
    EXPECT_EQ(f.at(1, 1), BLACK);
    EXPECT_EQ(f.status.format, "Graphics 8 (mono)");
    EXPECT_EQ(f.status.width, "320 Spalten");
    EXPECT_EQ(f.status.height, "192 Zeilen");
    EXPECT_EQ(f.status.compression, "unkomprimiert");
}

TEST(Graphics15, PixelPairsTakeTheirPaletteEntry) {
    PictureFixture f;
    f.palette.PRESET2();
    std::vector<uint8_t> file(42, 0);
    file[0] = 0x1B;   // values 0, 1, 2, 3
    file[41] = 0xC0;  // value 3 at the start of row 1, column 1
    f.decode(COLOR15BILD, file);
    // Each two-bit value is drawn two screen pixels wide, so 160 columns fill the 320-pixel
    // surface.
    const int expected[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f.at(x, 0), f.pal(expected[x])) << x;
    // Byte 41 is row 1, column 1, hence x 8; 0xC0 is 11 00 00 00, so only x 8 and 9 take entry 3.
    EXPECT_EQ(f.at(8, 1), f.pal(3));
    EXPECT_EQ(f.at(9, 1), f.pal(3));
    EXPECT_EQ(f.at(10, 1), f.pal(0));
    EXPECT_EQ(f.status.format, "Graphics 15 (4 Farben)");
    EXPECT_EQ(f.status.width, "160 Spalten");
}

TEST(Graphics15, StatusInEnglish) {
    PictureFixture f;
    // Language 2 selects the English texts.
    f.sprache.SPX = 2;
    f.decode(COLOR15BILD, std::vector<uint8_t>(10, 0));
    EXPECT_EQ(f.status.format, "Graphics 15 (4 colors)");
    EXPECT_EQ(f.status.width, "160 columns");
    EXPECT_EQ(f.status.height, "192 lines");
    EXPECT_EQ(f.status.compression, "uncompressed");
}

// One file size and flag setting, with whether the four trailing bytes should replace palette
// entries 0-3.
struct RegisterCase {
    std::size_t size;
    bool fRd;
    bool takesFileColours;
};

class Graphics15Registers : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(Graphics15Registers, OnlyA7684ByteFileWithFileColoursSetsTheFirstFour) {
    const RegisterCase c = GetParam();
    PictureFixture f;
    f.palette.F_RD = c.fRd;
    std::vector<uint8_t> file(c.size, 0);
    // The screen takes 192 * 40 = 7680 bytes, so the registers start at index 7680. The guard
    // keeps these writes inside the buffer for the 7680-byte case.
    if (c.size >= 7684) {
        file[7680] = 0x94;  // navy
        file[7681] = 0x36;  // red
        file[7682] = 0xC8;  // lime
        file[7683] = 0x0F;  // white
    }
    // Copied before decoding, because the decoder may write to the fixture's palette.
    const Palette before = f.palette;
    f.decode(COLOR15BILD, file);
    if (c.takesFileColours) {
        EXPECT_EQ(f.pal(0), 0x000080u);
        EXPECT_EQ(f.pal(1), 0xFF0000u);
        EXPECT_EQ(f.pal(2), 0x00FF00u);
        EXPECT_EQ(f.pal(3), 0xFFFFFFu);
        // The screen bytes are zero and so use entry 0; seeing the new colour means the registers
        // were loaded before the background was painted.
        EXPECT_EQ(f.at(0, 0), 0x000080u) << "the background is the file's colour";
        EXPECT_EQ(f.at(0, 191), 0x000080u) << "the register bytes are not drawn";
    } else {
        EXPECT_EQ(f.palette.PALETTE, before.PALETTE);
    }
}

// 7685 bytes also contain the four register values, but only the exact size counts.
INSTANTIATE_TEST_SUITE_P(Sizes, Graphics15Registers,
                         ::testing::Values(RegisterCase{7684, true, true},
                                           RegisterCase{7684, false, false},
                                           RegisterCase{7680, true, false},
                                           RegisterCase{7685, true, false}));

TEST(Decoders, Graphics8And15IgnoreBytesPastTheScreen) {
    for (auto decoder : {COLOR8BILD, COLOR15BILD}) {
        PictureFixture f;
        // 8000 bytes would fill 200 rows, so a decoder that did not stop at row 192 would show up
        // on this taller surface.
        PixelSurface tall(320, 200);
        PictureTarget t{tall, f.palette, f.sprache, f.dialogs, f.status};
        std::vector<uint8_t> file(8000, 0xFF);
        decoder(file, static_cast<int32_t>(file.size()) - 1, t);
        // 0xFF is white in one mode and palette entry 3 in the other, so the shared check is only
        // that something was drawn.
        EXPECT_NE(tall.at(0, 191), BLACK);
        EXPECT_EQ(tall.at(0, 192), BLACK);
    }
}

TEST(Gtia, NibblesAreFourPixelsWide) {
    PictureFixture f;
    f.palette.PRESET2();
    std::vector<uint8_t> file(41, 0);
    // The high nibble comes first: 0x4F gives value 4, then value 15. Two nibbles of four pixels
    // make eight pixels per byte.
    file[0] = 0x4F;
    file[40] = 0x0A;
    f.decode(COLOR10BILD, file);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(f.at(x, 0), f.pal(4)) << x;
    for (int x = 4; x < 8; ++x) EXPECT_EQ(f.at(x, 0), f.pal(15)) << x;
    EXPECT_EQ(f.at(3, 1), f.pal(0));
    EXPECT_EQ(f.at(4, 1), f.pal(10));
    EXPECT_EQ(f.at(7, 1), f.pal(10));
    EXPECT_EQ(f.status.format, "GTIA-Mode (16 Farben)");
    EXPECT_EQ(f.status.width, "80 Spalten");
}

TEST(Gtia, StartPaletteDrawsValuesAbove3Black) {
    PictureFixture f;
    std::vector<uint8_t> file(40, 0);
    // The value sits in the high nibble, so value v starts at x = 8 * v, followed by four pixels
    // of value 0.
    for (int v = 0; v < 16; ++v) file[static_cast<std::size_t>(v)] = static_cast<uint8_t>(v << 4);
    f.decode(COLOR10BILD, file);
    EXPECT_EQ(f.at(8, 0), 0xFF00FFu);   // value 1
    EXPECT_EQ(f.at(24, 0), 0x0000FFu);  // value 3
    for (int v = 4; v < 16; ++v) EXPECT_EQ(f.at(8 * v, 0), BLACK) << v;
}

TEST(Decoders, EmptyAndShortFilesLeaveTheBackground) {
    for (auto decoder : {COLOR8BILD, COLOR15BILD, COLOR10BILD}) {
        PictureFixture f;
        // A colour other than black proves that the decoder paints the background even when there
        // is no data.
        f.surface.fill(0x123456);
        decoder({}, -1, f.target);
        EXPECT_EQ(f.at(0, 0), BLACK);
        EXPECT_EQ(f.at(319, 191), BLACK);
    }
}

TEST(Decoders, IMaxBeyondTheBufferReadsOnlyTheBuffer) {
    PictureFixture f;
    std::vector<uint8_t> file(40, 0xFF);
    // The index claims 32769 bytes while the buffer holds 40, one row; the buffer's own size has
    // to limit the reading.
    COLOR10BILD(file, 32768, f.target);
    EXPECT_EQ(f.at(319, 0), BLACK);  // value 15 is black in the start palette
    EXPECT_EQ(f.at(0, 1), BLACK);
}

struct GuessCase {
    std::vector<uint8_t> start;
    std::size_t size;
    int32_t typ;
};

TEST(GuessPictureType, SizeThenKoalaSignature) {
    // The bytes 0xFF 0x80 mean Koala at either size tried. Without them 7684 bytes give Graphics
    // 15 and the other sizes Graphics 8.
    const GuessCase cases[] = {
        {{}, 7684, GR15}, {{0xFF, 0x80}, 7684, KOALA}, {{0xFF, 0x80}, 300, KOALA},
        {{}, 7680, GR8},  {{0xFF, 0x81}, 7684, GR15},  {{0xFF}, 1, GR8},
        {{}, 0, GR8},
    };
    for (const GuessCase& c : cases) {
        // The size must be at least that of the start bytes, since the copy below does not grow
        // the vector.
        std::vector<uint8_t> file(c.size, 0);
        std::copy(c.start.begin(), c.start.end(), file.begin());
        EXPECT_EQ(guessPictureType(file, static_cast<int32_t>(c.size) - 1), c.typ) << c.size;
    }
    // Last index 0 means one valid byte, so the second must not complete the signature.
    const uint8_t staleBuffer[2] = {0xFF, 0x80};  // a 1-byte file over a stale second byte
    EXPECT_EQ(guessPictureType(staleBuffer, 0), GR8);
}

}  // namespace
}  // namespace korvel::graphics

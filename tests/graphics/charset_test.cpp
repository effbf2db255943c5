// Character-set views: cell layout, multicolour pixels, length check and the paint dispatch.
#include <gtest/gtest.h>

#include "graphics/charset_view.h"
#include "graphics/picture_view.h"
#include "picture_fixture.h"

namespace korvel::graphics {
namespace {

// Draws small byte buffers with the character-set painters and reads single pixels back. Font
// holds the surface and palette that one test's calls share, and its helpers pass the index of the
// last byte, not the size, as the painters expect. Later tests cover the question asked about
// unusual lengths, using queued dialog answers, and the paint dispatch that picks a view and fills
// the status texts.
constexpr Rgb WHITE = 0xFFFFFF, BLACK = 0x000000;

struct Font {
    PixelSurface surface{CHARSET_WIDTH, CHARSET_HEIGHT};
    Palette palette;
    void mono(const std::vector<uint8_t>& file) {
        ZEIGEMONOZS(file, static_cast<int32_t>(file.size()) - 1, surface, palette);
    }
    void colour(const std::vector<uint8_t>& file) {
        ZEIGECOLORZS(file, static_cast<int32_t>(file.size()) - 1, surface, palette);
    }
};

TEST(CharsetMono, CellsSixteenToARow) {
    Font f;
    std::vector<uint8_t> file(1024, 0);
    // A character takes eight bytes, one per row, and 16 characters fill the 128 pixels of a cell
    // row.
    file[8] = 0xFF;           // top row of character 1
    file[128] = 0xFF;         // top row of character 16
    // Character 17 is column 1 of cell row 1, so its origin is (8, 8) and row 3 lands on y 11.
    file[8 * 17 + 3] = 0x80;  // row 3 of character 17, leftmost pixel
    f.mono(file);
    for (int x = 8; x < 16; ++x) EXPECT_EQ(f.surface.at(x, 0), WHITE) << x;
    EXPECT_EQ(f.surface.at(7, 0), BLACK);
    EXPECT_EQ(f.surface.at(16, 0), BLACK);
    EXPECT_EQ(f.surface.at(8, 1), BLACK);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f.surface.at(x, 8), WHITE) << x;
    EXPECT_EQ(f.surface.at(0, 9), BLACK);
    EXPECT_EQ(f.surface.at(8, 11), WHITE);
    EXPECT_EQ(f.surface.at(9, 11), BLACK);
}

TEST(CharsetColour, Byte1BGivesValues0To3TwoPixelsEach) {
    Font f;
    f.palette.PRESET2();
    f.palette.PALETTE[0] = 0x112233;
    // 0x1B is 00 01 10 11 in bit pairs, read from the high end.
    f.colour({0x1B});
    const Rgb expected[8] = {0x112233,
                             0x112233,
                             f.palette.PALETTE[1],
                             f.palette.PALETTE[1],
                             f.palette.PALETTE[2],
                             f.palette.PALETTE[2],
                             f.palette.PALETTE[3],
                             f.palette.PALETTE[3]};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f.surface.at(x, 0), expected[x]) << x;
    // The far corner belongs to a character the one-byte file does not hold, so it shows the
    // background, which is palette entry 0 here and not black.
    EXPECT_EQ(f.surface.at(127, 63), 0x112233u);
}

TEST(Charset, ShortFilesDrawWhatTheyHoldLongOnesStopAt128Characters) {
    Font f;
    f.mono(std::vector<uint8_t>(600, 0xFF));  // characters 0-74
    EXPECT_EQ(f.surface.at(80, 39), WHITE);   // character 74: x 80-87, y 32-39
    EXPECT_EQ(f.surface.at(88, 32), BLACK);   // character 75 stays background

    // 604 = 75 * 8 + 4, so a character cut short is still drawn row by row.
    f.mono(std::vector<uint8_t>(604, 0xFF));  // plus rows 0-3 of character 75
    EXPECT_EQ(f.surface.at(88, 35), WHITE);
    EXPECT_EQ(f.surface.at(88, 36), BLACK);

    // The extra 16 rows make drawing beyond character 127 visible; only the first 1024 of the 4096
    // bytes may appear.
    PixelSurface tall(128, 80);
    std::vector<uint8_t> big(4096, 0xFF);
    ZEIGEMONOZS(big, 4095, tall, f.palette);
    EXPECT_EQ(tall.at(127, 63), WHITE);
    EXPECT_EQ(tall.at(0, 64), BLACK);
}

struct LengthCase {
    // Index of the last byte: 1023 stands for a 1024-byte file, -1 for an empty one.
    int32_t iMax;
    bool asks;
};

TEST(CharsetLength, OnlyOtherLengthsAsk) {
    const LengthCase cases[] = {{1023, false}, {1024, false}, {1022, true},
                                {1025, true},  {-1, true},    {255, true}};
    for (const LengthCase& c : cases)
        for (auto answer : {platform::Answer::Yes, platform::Answer::No}) {
            // New dialogs for each answer keep the message count starting at zero.
            test::ScriptedDialogs d;
            d.answers.push_back(answer);
            lang::Sprache sp;
            const bool open = charsetLengthAccepted(c.iMax, d, sp);
            EXPECT_EQ(d.messages.size(), c.asks ? 1u : 0u) << c.iMax;
            // Without a question the view opens whatever answer is queued; otherwise only Yes
            // opens it.
            EXPECT_EQ(open, !c.asks || answer == platform::Answer::Yes) << c.iMax;
            if (c.asks) {
                EXPECT_EQ(d.messages[0].text,
                          "Kein Standard-Zeichensatzformat\r\n\r\nTrotzdem anzeigen?");
                EXPECT_EQ(d.messages[0].icon, platform::Icon::Warning);
                EXPECT_EQ(d.messages[0].buttons, platform::Buttons::YesNo);
            }
        }
}

TEST(FormPaint, CharsetModeStatusAndDispatch) {
    test::PictureFixture f;
    PixelSurface s(CHARSET_WIDTH, CHARSET_HEIGHT);
    PictureTarget t{s, f.palette, f.sprache, f.dialogs, f.status};
    const std::vector<uint8_t> file = {0x80};
    FORMPAINT(0, 0, file, 0, t);
    EXPECT_EQ(f.status.format, "Zeichensatz");
    EXPECT_EQ(f.status.width, "---");
    EXPECT_EQ(f.status.height, "---");
    EXPECT_EQ(f.status.compression, "---");
    EXPECT_EQ(s.at(0, 0), WHITE);

    // Cleared so that the next text can only come from the next call.
    f.status = {};
    FORMPAINT(1, 2, file, 0, f.target);
    EXPECT_EQ(f.status.format, "GTIA-Mode (16 Farben)");

    f.status = {};
    // An unknown picture type must leave both this fill colour and the empty status untouched.
    f.surface.fill(0x123456);
    FORMPAINT(1, 7, file, 0, f.target);
    EXPECT_EQ(f.status.format, "");
    EXPECT_EQ(f.at(0, 0), 0x123456u);

    EXPECT_EQ(viewSize(0).width, 128);
    EXPECT_EQ(viewSize(0).height, 64);
    EXPECT_EQ(viewSize(1).width, 320);
    EXPECT_EQ(viewSize(1).height, 192);
}

}  // namespace
}  // namespace korvel::graphics

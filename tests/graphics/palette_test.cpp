// The start palette, preset 2 and the colour-register table.
#include "graphics/palette.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korvel::graphics {
namespace {

// One line per hue (high nibble 0-F), one letter per luminance 0-F:
// k black, g gray, s silver, w white, m maroon, r red, p purple, f fuchsia, n navy, b blue,
// t teal, a aqua, G green, l lime, o olive, y yellow.
const char* const EXPECTED_ROWS[16] = {
    "kkggggggsssssssw",  // 0
    "mmmmmmooooyyyyyw",  // 1
    "mmmmmmooooyyyyyw",  // 2
    "mmmmmmrrrrfffffw",  // 3
    "mmmmmmppppfffffw",  // 4
    "ppppppppfffffffw",  // 5
    "nnnnnnbbbbtttttw",  // 6
    "nnnnnnbbbbtttttw",  // 7
    "nnnnnnbbbbaaaaaw",  // 8
    "nnnnnnbbbbaaaaaw",  // 9
    "GGGGGGGGlllllllw",  // A: green 0-7, lime 8-14
    "GGGGGGGGlllllllw",  // B
    "GGGGGGGGlllllllw",  // C
    "GGGGGGGGlllllllw",  // D
    "ooooooooyyyyyyyw",  // E
    "ooooooooyyyyyyyw",  // F
};

const std::map<char, Rgb> LETTER = {
    {'k', 0x000000}, {'g', 0x808080}, {'s', 0xC0C0C0}, {'w', 0xFFFFFF},
    {'m', 0x800000}, {'r', 0xFF0000}, {'p', 0x800080}, {'f', 0xFF00FF},
    {'n', 0x000080}, {'b', 0x0000FF}, {'t', 0x008080}, {'a', 0x00FFFF},
    {'G', 0x008000}, {'l', 0x00FF00}, {'o', 0x808000}, {'y', 0xFFFF00},
};

TEST(Atfarbe, EveryByteMapsToItsTableColour) {
    for (int hue = 0; hue < 16; ++hue) {
        const std::string row = EXPECTED_ROWS[hue];
        ASSERT_EQ(row.size(), 16u) << "hue " << hue;
        for (int lum = 0; lum < 16; ++lum) {
            const auto byte = static_cast<uint8_t>(hue * 16 + lum);
            EXPECT_EQ(ATFARBE(byte), LETTER.at(row[static_cast<std::size_t>(lum)]))
                << "byte 0x" << std::hex << int(byte);
        }
    }
}

TEST(Palette, StartValuesAndPreset2) {
    Palette p;
    const std::array<Rgb, 4> first = {0x000000, 0xFF00FF, 0x00FF00, 0x0000FF};
    for (std::size_t n = 0; n < 16; ++n) EXPECT_EQ(p.PALETTE[n], n < 4 ? first[n] : 0u) << n;
    EXPECT_EQ(p.SW[0], 0x000000u);
    EXPECT_EQ(p.SW[1], 0xFFFFFFu);
    EXPECT_TRUE(p.F_RD);

    p.F_RD = false;
    p.PRESET2();
    const std::array<Rgb, 16> preset = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x800000, 0xFF0000,
                                        0x800080, 0xFF00FF, 0x000080, 0x0000FF, 0x008080, 0x00FFFF,
                                        0x008000, 0x00FF00, 0x808000, 0xFFFF00};
    EXPECT_EQ(p.PALETTE, preset);
    EXPECT_FALSE(p.F_RD) << "a preset leaves the file-colour flag alone";

    p.INITPALETTE();
    EXPECT_EQ(p.PALETTE[1], 0xFF00FFu);
    EXPECT_EQ(p.PALETTE[4], 0x000000u);
}

}  // namespace
}  // namespace korvel::graphics

// Start palette, preset 2 and the colour-register table.
#include "graphics/palette.h"

namespace korvel::graphics {
namespace {

using namespace basic;

// ATFARBE: the luminance nibble picks one of six bands...
constexpr std::array<uint8_t, 16> LUMINANCE_BAND = {0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 5};

// ...and the hue nibble one row; bands are luminance 0-1, 2-5, 6-7, 8-9, 10-14, 15.
struct HueRow {
    // Both ends belong to the range.
    uint8_t firstHue, lastHue;
    std::array<Rgb, 6> band;
};

// Rows follow each other without gap or overlap, so one row matches each hue. The last column is
// white in each of them, which is what makes luminance 15 white for any hue.
constexpr std::array<HueRow, 9> HUE_ROWS = {{
    {0, 0, {black, gray, gray, silver, silver, white}},  // greys
    {1, 2, {maroon, maroon, olive, olive, yellow, white}},
    {3, 3, {maroon, maroon, red, red, fuchsia, white}},
    {4, 4, {maroon, maroon, purple, purple, fuchsia, white}},
    {5, 5, {purple, purple, purple, fuchsia, fuchsia, white}},
    {6, 7, {navy, navy, blue, blue, teal, white}},
    {8, 9, {navy, navy, blue, blue, aqua, white}},
    {10, 13, {green, green, green, lime, lime, white}},
    {14, 15, {olive, olive, olive, yellow, yellow, white}},
}};

// Entries 4-15 equal the background in entry 0, so with these values pixel values above 3 do not
// stand out.
constexpr std::array<Rgb, 16> START_PALETTE = {black, fuchsia, lime,  blue,  black, black,
                                               black, black,   black, black, black, black,
                                               black, black,   black, black};

constexpr std::array<Rgb, 16> PRESET_2 = {black, gray, silver, white, maroon, red,  purple, fuchsia,
                                          navy,  blue, teal,   aqua,  green,  lime, olive,  yellow};

}  // namespace

// Overwrites the whole array, including entries 0-3 that a Graphics 15 file may have set from its
// registers.
void Palette::INITPALETTE() {
    PALETTE = START_PALETTE;
    SW = {black, white};
}

void Palette::PRESET2() {
    PALETTE = PRESET_2;
}

// For 0x46 the hue is 4 and the luminance 6; LUMINANCE_BAND[6] is 2, and column 2 of the row for
// hue 4 is purple.
Rgb ATFARBE(uint8_t FARBE) {
    const int hue = FARBE >> 4;
    const int band = LUMINANCE_BAND[FARBE & 0x0F];
    for (const HueRow& row : HUE_ROWS)
        if (hue >= row.firstHue && hue <= row.lastHue) return row.band[band];
    return black;  // unreachable: the rows cover hues 0-15
}

}  // namespace korvel::graphics

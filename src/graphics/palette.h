#pragma once
// The shared colour tables of the picture and character-set views: the 16-entry PALETTE that
// turns Atari pixel values into screen colours, the fixed black/white pair SW of the monochrome
// formats, and ATFARBE, which maps an Atari colour-register byte to one of 16 basic colours.
#include <array>
#include <cstdint>

#include "graphics/surface.h"

namespace korvel::graphics {

// The 16 basic colour keywords of HTML 4.01 / CSS.
namespace basic {
inline constexpr Rgb black = 0x000000, gray = 0x808080, silver = 0xC0C0C0, white = 0xFFFFFF;
inline constexpr Rgb maroon = 0x800000, red = 0xFF0000, purple = 0x800080, fuchsia = 0xFF00FF;
inline constexpr Rgb navy = 0x000080, blue = 0x0000FF, teal = 0x008080, aqua = 0x00FFFF;
inline constexpr Rgb green = 0x008000, lime = 0x00FF00, olive = 0x808000, yellow = 0xFFFF00;
}  // namespace basic

struct Palette {
    std::array<Rgb, 16> PALETTE{};  // 0 = background, n = colour of Atari pixel value n
    std::array<Rgb, 2> SW{};        // monochrome background and set-pixel colour
    bool F_RD = true;               // picture files may set PALETTE[0..3] from their registers
    bool F_CHG = false;             // the colour dialog changed something in its last showing

    Palette() { INITPALETTE(); }

    // Start values: black, fuchsia, lime, blue, then twelve black entries; SW black/white.
    // Leaves F_RD and F_CHG alone.
    void INITPALETTE();
    // Preset 2: all 16 basic colours, black/gray/silver/white first. Leaves SW and the flags.
    void PRESET2();
};

// Screen colour of an Atari colour byte (hue in the high nibble, luminance in the low one);
// defined for all 256 values, luminance 15 is always white.
Rgb ATFARBE(uint8_t FARBE);

}  // namespace korvel::graphics

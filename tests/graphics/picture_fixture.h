#pragma once
// A picture target over a plain pixel surface, with scripted dialogs and a German text table,
// and small helpers to build file buffers byte by byte.
#include <cstdint>
#include <vector>

#include "graphics/palette.h"
#include "graphics/picture_decoders.h"
#include "graphics/surface.h"
#include "lang/sprache.h"
#include "support/scripted_dialogs.h"

namespace korvel::test {

struct PictureFixture {
    graphics::PixelSurface surface{320, 192};
    graphics::Palette palette;
    lang::Sprache sprache;
    ScriptedDialogs dialogs;
    graphics::StatusTexts status;
    graphics::PictureTarget target{surface, palette, sprache, dialogs, status};

    // The file bytes as LESEFILE would leave them: I_MAX = size - 1.
    template <typename Decoder>
    void decode(Decoder decoder, const std::vector<uint8_t>& file) {
        decoder(file, static_cast<int32_t>(file.size()) - 1, target);
    }
    graphics::Rgb at(int x, int y) const { return surface.at(x, y); }
    graphics::Rgb pal(int n) const { return palette.PALETTE[static_cast<std::size_t>(n)]; }
};

// A Koala file: the 27-byte header with compression type `type` and the colour registers
// (background, 1, 2, 3), then `records`.
inline std::vector<uint8_t> koalaFile(uint8_t type, const std::vector<uint8_t>& records,
                                      uint8_t bg = 0x00, uint8_t c1 = 0x36, uint8_t c2 = 0xC8,
                                      uint8_t c3 = 0x94) {
    std::vector<uint8_t> f(27, 0);
    f[0] = 0xFF;
    f[1] = 0x80;
    f[7] = type;
    f[13] = c1;
    f[14] = c2;
    f[15] = c3;
    f[17] = bg;
    f.insert(f.end(), records.begin(), records.end());
    return f;
}

}  // namespace korvel::test

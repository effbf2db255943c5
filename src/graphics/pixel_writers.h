#pragma once
// The three pixel writers every decoder and character-set view draws with. One Atari pixel is
// one screen pixel in Graphics 8, two side by side in Graphics 15 / Koala / multicolour text,
// four in the GTIA modes; rows are never doubled.
#include "graphics/palette.h"
#include "graphics/surface.h"

namespace korvel::graphics {

class PixelWriters {
public:
    PixelWriters(Surface& surface, const Palette& palette) : s_(surface), pal_(palette) {}

    // Screen pixel (X, Y) := SW[1].
    void P0(int X, int Y) { s_.set(X, Y, pal_.SW[1]); }
    // Screen pixels (X, Y) and (X+1, Y) := PALETTE[CL]; CL is taken modulo 16.
    void P1(int X, int Y, int CL) {
        const Rgb c = pal_.PALETTE[static_cast<std::size_t>(CL & 15)];
        s_.set(X, Y, c);
        s_.set(X + 1, Y, c);
    }
    // Screen pixels (X, Y) to (X+3, Y) := PALETTE[CL]; CL is taken modulo 16.
    void P2(int X, int Y, int CL) {
        const Rgb c = pal_.PALETTE[static_cast<std::size_t>(CL & 15)];
        for (int i = 0; i < 4; ++i) s_.set(X + i, Y, c);
    }
    // Four two-bit pixels of one byte (bits 7-6 leftmost) at X, X+2, X+4, X+6 through P1;
    // value 0 is left as background.
    void quad(int X, int Y, uint8_t byte) {
        for (int i = 0; i < 4; ++i) {
            const int v = (byte >> (6 - 2 * i)) & 3;
            if (v != 0) P1(X + 2 * i, Y, v);
        }
    }
    Surface& surface() { return s_; }

private:
    Surface& s_;
    const Palette& pal_;
};

}  // namespace korvel::graphics

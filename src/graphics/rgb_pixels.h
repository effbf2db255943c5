#pragma once
// A read-only view of a picture's pixels as 0xRRGGBB words, so the file writers serve both a
// PixelSurface and the picture window's own bitmap (32-bit RGB rows).
#include <cstdint>

#include "graphics/surface.h"

namespace korvel::graphics {

struct RgbPixels {
    int width = 0, height = 0;
    const Rgb* pixels = nullptr;  // row y starts at pixels + y * stride; top byte ignored
    int stride = 0;               // in pixels

    Rgb at(int x, int y) const { return pixels[y * stride + x] & 0xFFFFFFu; }
    bool valid() const { return width > 0 && height > 0 && pixels != nullptr && stride >= width; }
};

// The view of a whole PixelSurface.
inline RgbPixels pixelsOf(const PixelSurface& s) {
    return {s.width(), s.height(), s.pixels().data(), s.width()};
}

}  // namespace korvel::graphics

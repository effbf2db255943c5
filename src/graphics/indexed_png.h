#pragma once
// PNG files with a colour palette (colour type 3): 4 bits per pixel up to 16 colours, 8 bits up
// to 256. Atari pictures hold at most 16 colours, so the deflated data is a sixth of an RGB
// image's and the file is written in a fraction of the time.
#include <cstdint>
#include <vector>

#include "graphics/rgb_pixels.h"

namespace korvel::graphics {

// The PNG file bytes of `image` with a palette; empty when the image is invalid or holds more
// than 256 colours.
std::vector<uint8_t> encodeIndexedPng(const RgbPixels& image);

// `bytes` as a zlib stream by stb_image_write's deflate (which lives in image_files.cpp);
// empty on failure.
std::vector<uint8_t> zlibStream(const std::vector<uint8_t>& bytes);

}  // namespace korvel::graphics

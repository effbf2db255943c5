#pragma once
// JPEG files of a picture through libjpeg: baseline, quality 90 by default and colour kept at
// full resolution, because Atari pictures are a few saturated colours in pixels two or four
// screen pixels wide, where lower qualities ring and halved chroma smears every edge.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/rgb_pixels.h"

namespace korvel::graphics {

inline constexpr int JPEG_QUALITY = 90;

// The JPEG file bytes of `image`; empty when the image is invalid or libjpeg fails.
// Quality is clamped to 1..100.
std::vector<uint8_t> encodeJpeg(const RgbPixels& image, int quality = JPEG_QUALITY);

// Saves `image` as a JPEG file at `path` (replaced in one step); 0 on success, otherwise an
// errno value (EINVAL when the image could not be encoded).
int writeJpeg(const std::string& path, const RgbPixels& image, int quality = JPEG_QUALITY);

}  // namespace korvel::graphics

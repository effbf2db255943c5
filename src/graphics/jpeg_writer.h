#pragma once
// JPEG files of a picture through libjpeg (baseline, 4:2:0, quality 90 by default: the
// pictures are few colours on flat areas, where lower qualities ring visibly at every edge).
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

#pragma once
// Picture files without the window toolkit (for korvel-cli): PNG and 24-bit BMP through
// stb_image_write, JPEG through the libjpeg writer, chosen by the file name's extension, and
// nearest-neighbour enlargement.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/rgb_pixels.h"
#include "graphics/surface.h"

namespace korvel::graphics {

enum class ImageFileType { Png, Bmp, Jpeg, Unknown };

// The type an extension selects, without regard to case: .png, .bmp, .jpg / .jpeg.
ImageFileType imageFileTypeOf(std::string_view path);

// PNG file bytes (with a palette up to 256 colours, RGB beyond); empty when the image is
// invalid.
std::vector<uint8_t> encodePng(const RgbPixels& image);
// 24-bit uncompressed BMP file bytes; empty when the image is invalid.
std::vector<uint8_t> encodeBmp(const RgbPixels& image);
// File bytes of the given type (JPEG at quality 90); empty for Unknown or an invalid image.
std::vector<uint8_t> encodeImage(const RgbPixels& image, ImageFileType type);

// `source` with every pixel repeated factor x factor times; a factor below 1 counts as 1.
PixelSurface scaled(const PixelSurface& source, int factor);

}  // namespace korvel::graphics

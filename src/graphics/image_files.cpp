// stb_image_write lives here, compiled once, with its own warnings silenced.
#include "graphics/image_files.h"

#include <algorithm>
#include <cctype>

#include "graphics/indexed_png.h"
#include "graphics/jpeg_writer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace korvel::graphics {
namespace {

// Turns a picture into file bytes in memory, the type being picked from the path's extension.
// encodeImage hands the picture to one encoder; PNG tries the palette form first and falls back to
// RGB. The RGB PNG and the BMP both take their input from rgbBytes and gather stb's output through
// appendBytes. An empty vector means failure, so partial output is cleared before returning.
// zlibStream lends stb's deflate to the palette PNG writer.
std::vector<uint8_t> rgbBytes(const RgbPixels& image) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            out.push_back(static_cast<uint8_t>(c >> 16));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c));
        }
    return out;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // stb may deliver one file in several calls, so each piece goes after the bytes already
    // gathered.
    out->insert(out->end(), bytes, bytes + size);
}

std::string lowerExtension(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: in "a.b/c" the dot is at 1 and the slash
    // at 3, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(path.substr(dot + 1));
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

ImageFileType imageFileTypeOf(std::string_view path) {
    const std::string ext = lowerExtension(path);
    if (ext == "png") return ImageFileType::Png;
    if (ext == "bmp") return ImageFileType::Bmp;
    if (ext == "jpg" || ext == "jpeg") return ImageFileType::Jpeg;
    return ImageFileType::Unknown;
}

std::vector<uint8_t> zlibStream(const std::vector<uint8_t>& bytes) {
    int size = 0;
    // stb only reads the data it is given.
    unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), &size, 8);
    std::vector<uint8_t> out;
    // The stream is copied because stb's buffer is freed just below; a null result leaves the
    // vector empty, which callers read as failure.
    if (packed != nullptr) out.assign(packed, packed + size);
    STBIW_FREE(packed);
    return out;
}

std::vector<uint8_t> encodePng(const RgbPixels& image) {
    std::vector<uint8_t> out = encodeIndexedPng(image);
    // Empty output for a valid image means over 256 colours or a failed deflate, and RGB is tried
    // next. An invalid image leaves here, before rgbBytes reads its pixels.
    if (!out.empty() || !image.valid()) return out;
    const std::vector<uint8_t> rgb = rgbBytes(image);
    // Rows of flat colour need no filter; trying all five per row doubles the time.
    stbi_write_force_png_filter = 0;
    if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 3, rgb.data(),
                                image.width * 3))
        out.clear();
    return out;
}

std::vector<uint8_t> encodeBmp(const RgbPixels& image) {
    std::vector<uint8_t> out;
    if (!image.valid()) return out;
    const std::vector<uint8_t> rgb = rgbBytes(image);
    if (!stbi_write_bmp_to_func(appendBytes, &out, image.width, image.height, 3, rgb.data()))
        out.clear();
    return out;
}

std::vector<uint8_t> encodeImage(const RgbPixels& image, ImageFileType type) {
    switch (type) {
        case ImageFileType::Png:
            return encodePng(image);
        case ImageFileType::Bmp:
            return encodeBmp(image);
        case ImageFileType::Jpeg:
            return encodeJpeg(image);
        case ImageFileType::Unknown:
            break;
    }
    return {};
}

PixelSurface scaled(const PixelSurface& source, int factor) {
    factor = std::max(factor, 1);
    PixelSurface out(source.width() * factor, source.height() * factor);
    // Integer division picks the source pixel: with factor 2, output columns 0 and 1 read source
    // column 0, and 2 and 3 read column 1.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, source.at(x / factor, y / factor));
    return out;
}

}  // namespace korvel::graphics

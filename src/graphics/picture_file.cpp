// Picture files of the picture window.
#include "graphics/picture_file.h"

#include <QBuffer>
#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "common/strings.h"
#include "graphics/atomic_save.h"
#include "graphics/image_files.h"
#include "graphics/image_surface.h"
#include "graphics/jpeg_writer.h"

namespace korvel::graphics {

namespace {

// The file bytes of `image` in the Qt format `format` ("BMP", "PNG"); empty on failure.
std::vector<uint8_t> encodeWithQt(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return {};
    return {bytes.begin(), bytes.end()};
}

// The whole file is built in memory, so an encoding error shows up before anything is written to
// `path`.
std::vector<uint8_t> encodeFor(const QImage& image, const std::string& path) {
    switch (imageFileTypeOf(path)) {
        case ImageFileType::Jpeg:
            return encodeJpeg(pixelsOf(image));
        case ImageFileType::Png:
            return encodeWithQt(image, "PNG");
        default:
            return encodeWithQt(image, "BMP");
    }
}

}  // namespace

int savePicture(const QImage& image, const std::string& path) {
    // Drops an alpha channel if there is one and gives each encoder the same 32-bit pixel layout.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<uint8_t> bytes = encodeFor(rgb, path);
    if (bytes.empty()) return EINVAL;
    return saveAtomically(path, std::span<const uint8_t>(bytes));
}

// "DATA/1.PIC" becomes "DATA_1.PIC" and then "DATA_1.bmp". Only the part from the last dot on is
// replaced, so "A.B.C" gives "A.B.bmp".
QString defaultPictureName(const std::string& atariName) {
    std::string name = common::ENTFLEER(atariName);
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
    // control characters and be replaced.
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return QString::fromLatin1(name) + ".bmp";
}

}  // namespace korvel::graphics

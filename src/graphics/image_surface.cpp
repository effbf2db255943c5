// QImage-backed drawing surface.
#include "graphics/image_surface.h"

namespace korvel::graphics {

namespace {
// Lets decoders draw into a QImage and presents its pixels to the file writers. OPAQUE fills the
// top byte, so set and fill both store 0xFFRRGGBB whatever the caller's top byte held.
constexpr QRgb OPAQUE = 0xFF000000u;
}

void ImageSurface::set(int x, int y, Rgb rgb) {
    // Points outside are dropped here, since the raw write below checks no column.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = OPAQUE | (rgb & 0xFFFFFFu);
}

void ImageSurface::fill(Rgb rgb) {
    image_.fill(QColor::fromRgb(OPAQUE | (rgb & 0xFFFFFFu)));
}

QImage newBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

RgbPixels pixelsOf(const QImage& image) {
    if (image.format() != QImage::Format_RGB32 || image.isNull()) return {};
    const auto* bits = reinterpret_cast<const Rgb*>(image.constBits());
    return {image.width(), image.height(), bits, static_cast<int>(image.bytesPerLine() / 4)};
}

}  // namespace korvel::graphics

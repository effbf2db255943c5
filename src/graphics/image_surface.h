#pragma once
// The picture window's bitmap as a drawing surface for the decoders: a QImage in 32-bit RGB,
// whose pixels are 0xffRRGGBB words, so the core's writers read it without a copy.
#include <QImage>

#include "graphics/rgb_pixels.h"
#include "graphics/surface.h"

namespace korvel::graphics {

class ImageSurface : public Surface {
public:
    // Draws on `image`, which must stay alive and keep its size while the surface is used.
    explicit ImageSurface(QImage& image) : image_(image) {}

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void set(int x, int y, Rgb rgb) override;
    void fill(Rgb rgb) override;

private:
    QImage& image_;
};

// A new width x height bitmap in the format the surface and the file writers expect, all black.
QImage newBitmap(int width, int height);

// The pixels of a 32-bit RGB image for the core's writers; invalid for any other format.
RgbPixels pixelsOf(const QImage& image);

}  // namespace korvel::graphics

#pragma once
// The drawing target of the picture decoders and character-set views. The picture window wraps
// its bitmap in a Surface; tests, the benchmark and korvel-cli draw on a plain PixelSurface.
#include <cstdint>
#include <vector>

namespace korvel::graphics {

// A screen colour: 0xRRGGBB; the top byte is ignored wherever a colour is read.
using Rgb = uint32_t;

struct Surface {
    virtual ~Surface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Sets pixel (x, y); a pixel outside 0..width-1 / 0..height-1 is silently dropped.
    virtual void set(int x, int y, Rgb rgb) = 0;
    // Sets every pixel to rgb.
    virtual void fill(Rgb rgb) {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) set(x, y, rgb);
    }
};

// A surface held in memory as rows of 0xRRGGBB values, top row first.
class PixelSurface : public Surface {
public:
    // A width x height surface, all black; negative sizes give an empty surface.
    PixelSurface(int width, int height)
        : w_(width > 0 ? width : 0),
          h_(height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0) {}

    int width() const override { return w_; }
    int height() const override { return h_; }
    void set(int x, int y, Rgb rgb) override {
        if (inside(x, y)) pixels_[index(x, y)] = rgb & 0xFFFFFFu;
    }
    void fill(Rgb rgb) override { pixels_.assign(pixels_.size(), rgb & 0xFFFFFFu); }
    // The colour at (x, y); 0 (black) outside the surface.
    Rgb at(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
    // All pixels, row-major.
    const std::vector<Rgb>& pixels() const { return pixels_; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
               static_cast<std::size_t>(x);
    }
    int w_, h_;
    std::vector<Rgb> pixels_;
};

}  // namespace korvel::graphics

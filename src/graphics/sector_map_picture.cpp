// Drawing the sector map's cells.
#include "graphics/sector_map_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel::graphics {

namespace {

constexpr int TARGET_WIDTH = 1024;
constexpr Rgb BACKGROUND = 0x202020;

// In SectorUse order.
constexpr std::array<Rgb, disk::SECTOR_USES> USE_COLOURS = {
    0x3050C0,  // boot: dark blue
    0x00A0A0,  // VTOC: teal
    0x6080FF,  // directory: light blue
    0x40B040,  // file (the first file's hue replaces it)
    0xE0E0E0,  // free: light grey
    0xF0B020,  // deleted remains: amber
    0xC040C0,  // lost: magenta
    0xFF2020,  // cross-linked: red
    0x707070,  // outside the file system: dark grey
    0x000000,  // missing: black
};

Rgb hsv(double h, double s, double v) {
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h * 6, 2) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h * 6) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const auto byte = [m](double f) { return static_cast<Rgb>(std::lround((f + m) * 255)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

Rgb sectorUseColour(disk::SectorUse use) {
    return USE_COLOURS[static_cast<std::size_t>(use)];
}

Rgb fileColour(int32_t file) {
    constexpr double GOLDEN = 0.6180339887498949;
    // Hues from yellow-green to sky blue: red, amber and magenta are the warnings' colours, the
    // deep blues the system areas'.
    const double h = 0.16 + 0.40 * std::fmod(0.35 + file * GOLDEN, 1.0);
    const double v = file % 2 == 0 ? 0.80 : 0.62;
    return hsv(h, 0.65, v);
}

Rgb sectorColour(const disk::SectorMap& map, int32_t s) {
    const auto i = static_cast<std::size_t>(s);
    const disk::SectorUse use = map.use[i];
    if (use == disk::SectorUse::File && map.holder[i] >= 0) return fileColour(map.holder[i]);
    return sectorUseColour(use);
}

int sectorCellSize(const disk::SectorMap& map) {
    return std::clamp(TARGET_WIDTH / std::max(map.rowLength, 1) - 1, 2, 16);
}

PixelSurface drawSectorMap(const disk::SectorMap& map, int cell) {
    const int pitch = cell + 1;
    const int rows = (map.sectors + map.rowLength - 1) / std::max(map.rowLength, 1);
    const int legendTop = rows * pitch + 1 + pitch;
    const int width = std::max(map.rowLength * pitch + 1, disk::SECTOR_USES * 2 * pitch + 1);
    PixelSurface out(width, legendTop + pitch + 1);
    out.fill(BACKGROUND);
    const auto box = [&out, cell](int x0, int y0, Rgb rgb) {
        for (int y = y0; y < y0 + cell; ++y)
            for (int x = x0; x < x0 + cell; ++x) out.set(x, y, rgb);
    };
    for (int32_t s = 1; s <= map.sectors; ++s) {
        const int index = s - 1;
        box(1 + index % map.rowLength * pitch, 1 + index / map.rowLength * pitch,
            sectorColour(map, s));
    }
    for (int u = 0; u < disk::SECTOR_USES; ++u)
        box(1 + u * 2 * pitch, legendTop, sectorUseColour(static_cast<disk::SectorUse>(u)));
    return out;
}

}  // namespace korvel::graphics

#pragma once
// What the picture window paints for a MODE / TYP pair, and at what size, so the window (and
// korvel-cli) only hand over the file buffer and a surface.
#include <cstdint>
#include <span>

#include "graphics/picture_decoders.h"

namespace korvel::graphics {

struct ViewSize {
    int width, height;
};

// 128x64 for a character set (MODE 0), 320x192 for a picture (any other MODE).
ViewSize viewSize(int32_t MODE);

// One paint of the picture window (without its F_ABBR check): MODE 0 draws the monochrome
// (TYP 0) or multicolour (TYP 1) font and sets the status to B_STA[8] and three "---";
// otherwise TYP 0-3 runs the Graphics 8 / 15 / GTIA / Koala decoder. Any other TYP draws
// nothing (outside MODE 0 the status stays as it is, too).
void FORMPAINT(int32_t MODE, int32_t TYP, std::span<const uint8_t> APUFFER, int32_t I_MAX,
               PictureTarget& t);

}  // namespace korvel::graphics

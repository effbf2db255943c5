#pragma once
// Atari character sets: 128 characters of 8x8 pixels, 8 bytes each (1024 bytes), shown on a
// 128x64 surface, 16 characters per cell row. Character n sits at x = 8*(n mod 16),
// y = 8*(n div 16); byte 8n+r is its row r. The multicolour view reads each byte as four
// two-bit pixels, two screen pixels wide, as ANTIC text mode 4 does.
#include <cstdint>
#include <span>

#include "graphics/palette.h"
#include "graphics/surface.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"

namespace korvel::graphics {

inline constexpr int CHARSET_WIDTH = 128, CHARSET_HEIGHT = 64;

// True for a file of 1024 or 1025 bytes (I_MAX 1023 or 1024); otherwise asks H_MSG[3]
// (warning, Yes/No) and returns true only for Yes.
bool charsetLengthAccepted(int32_t I_MAX, platform::Dialogs& dialogs, const lang::Sprache& sp);

// Monochrome font: SW[0] background, set bits in SW[1]; bytes 0..min(I_MAX, 1023).
void ZEIGEMONOZS(std::span<const uint8_t> APUFFER, int32_t I_MAX, Surface& s, const Palette& p);
// Multicolour font: PALETTE[0] background, pixel values 1-3 in PALETTE[1..3];
// bytes 0..min(I_MAX, 1023).
void ZEIGECOLORZS(std::span<const uint8_t> APUFFER, int32_t I_MAX, Surface& s, const Palette& p);

}  // namespace korvel::graphics

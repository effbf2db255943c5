// Length check and the two character-set drawings.
#include "graphics/charset_view.h"

#include <algorithm>

#include "graphics/picture_decoders.h"
#include "graphics/pixel_writers.h"
#include "lang/text_tables.h"

namespace korvel::graphics {
namespace {

constexpr int32_t CHARSET_BYTES = 1024;  // 128 characters of 8 bytes

// Calls draw(byte, x, y) for every file byte of the font with the top-left of its cell row.
template <typename Draw>
void forEachFontRow(std::span<const uint8_t> buf, int32_t I_MAX, Draw draw) {
    const int32_t last = std::min(lastReadableIndex(buf, I_MAX), CHARSET_BYTES - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const int32_t n = i / 8, r = i % 8;
        draw(buf[static_cast<std::size_t>(i)], 8 * (n % 16), 8 * (n / 16) + r);
    }
}

}  // namespace

bool charsetLengthAccepted(int32_t I_MAX, platform::Dialogs& dialogs, const lang::Sprache& sp) {
    if (I_MAX > 1022 && I_MAX < 1025) return true;
    return dialogs.message(sp.tx(lang::H_MSG_ROWS, 3), platform::Icon::Warning,
                           platform::Buttons::YesNo) == platform::Answer::Yes;
}

void ZEIGEMONOZS(std::span<const uint8_t> APUFFER, int32_t I_MAX, Surface& s, const Palette& p) {
    s.fill(p.SW[0]);
    PixelWriters w(s, p);
    forEachFontRow(APUFFER, I_MAX, [&](uint8_t b, int x, int y) {
        for (int bit = 0; bit < 8; ++bit)
            if (b & (0x80 >> bit)) w.P0(x + bit, y);
    });
}

void ZEIGECOLORZS(std::span<const uint8_t> APUFFER, int32_t I_MAX, Surface& s, const Palette& p) {
    s.fill(p.PALETTE[0]);
    PixelWriters w(s, p);
    forEachFontRow(APUFFER, I_MAX, [&](uint8_t b, int x, int y) { w.quad(x, y, b); });
}

}  // namespace korvel::graphics

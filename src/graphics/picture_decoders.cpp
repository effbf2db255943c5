// Graphics 8, Graphics 15 and GTIA decoders and the format guess of the show-picture command.
#include "graphics/picture_decoders.h"

#include <algorithm>

#include "graphics/pixel_writers.h"
#include "lang/text_tables.h"

namespace korvel::graphics {
namespace {

constexpr int32_t BYTES_PER_ROW = 40;        // ANTIC modes 8, 15 and the GTIA modes: 40 bytes
constexpr int32_t SCREEN_BYTES = 7680;       // 192 rows of 40 bytes
// I_MAX is the index of the last byte, not a length: 7684 bytes have the indices 0 to 7683.
constexpr int32_t GR15_WITH_COLOURS = 7683;  // I_MAX of a screen plus 4 colour registers

std::string withWord(const char* number, const lang::Sprache& sp, int row) {
    return std::string(number) + std::string(sp.tx(lang::B_STA_ROWS, row));
}

void setStatus(PictureTarget& t, std::string format, const char* columns) {
    t.status.format = std::move(format);
    t.status.width = withWord(columns, t.sprache, 3);
    t.status.height = withWord("192 ", t.sprache, 4);
    t.status.compression = std::string(t.sprache.tx(lang::B_STA_ROWS, 5));
}

// The blank at the end of `count` separates the number from the word, giving for example "Graphics
// 15 (4 ", the word from row 2 and the closing bracket.
std::string colourFormat(const char* name, const char* count, const lang::Sprache& sp) {
    return std::string(name) + " (" + count + std::string(sp.tx(lang::B_STA_ROWS, 2)) + ")";
}

}  // namespace

// With 100 bytes in the buffer and I_MAX 7683 the result is 99. The size is made signed before 1
// is taken off, so an empty buffer gives -1 instead of a huge number. A negative I_MAX comes back
// negative, and the decoders' loops then do not run.
int32_t lastReadableIndex(std::span<const uint8_t> APUFFER, int32_t I_MAX) {
    const auto size = static_cast<int64_t>(APUFFER.size());
    return static_cast<int32_t>(std::min<int64_t>(I_MAX, size - 1));
}

// The background is filled in first, so only set bits need drawing. Byte 41 with the value 0x81
// starts at x = 8 in row 1 and sets the pixels at x = 8 and x = 15, the highest bit being
// leftmost.
void COLOR8BILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t) {
    setStatus(t, "Graphics 8 (mono)", "320 ");
    t.surface.fill(t.palette.SW[0]);
    PixelWriters w(t.surface, t.palette);
    const int32_t last = std::min(lastReadableIndex(APUFFER, I_MAX), SCREEN_BYTES - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const uint8_t b = APUFFER[static_cast<std::size_t>(i)];
        const int x = 8 * (i % BYTES_PER_ROW), y = i / BYTES_PER_ROW;
        for (int bit = 0; bit < 8; ++bit)
            if (b & (0x80 >> bit)) w.P0(x + bit, y);
    }
}

void COLOR15BILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t) {
    setStatus(t, colourFormat("Graphics 15", "4 ", t.sprache), "160 ");
    const int32_t readable = lastReadableIndex(APUFFER, I_MAX);
    // The comparison with `readable` makes sure that the buffer really holds all 7684 bytes before
    // indices 7680-7683 are read.
    if (I_MAX == GR15_WITH_COLOURS && readable == I_MAX && t.palette.F_RD) {
        for (std::size_t n = 0; n < 4; ++n)
            t.palette.PALETTE[n] = ATFARBE(APUFFER[SCREEN_BYTES + n]);
    }
    // Has to come after the registers are taken over, because PALETTE[0] is the background and may
    // just have changed. The palette is shared, so the new colours also remain after this paint.
    t.surface.fill(t.palette.PALETTE[0]);
    PixelWriters w(t.surface, t.palette);
    // Keeps the four colour registers behind the screen data from being drawn as pixels.
    const int32_t last = std::min(readable, SCREEN_BYTES - 1);
    for (int32_t i = 0; i <= last; ++i)
        w.quad(8 * (i % BYTES_PER_ROW), i / BYTES_PER_ROW, APUFFER[static_cast<std::size_t>(i)]);
}

void COLOR10BILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t) {
    setStatus(t, colourFormat("GTIA-Mode", "16 ", t.sprache), "80 ");
    t.surface.fill(t.palette.PALETTE[0]);
    PixelWriters w(t.surface, t.palette);
    // Every byte counts, but rows below the surface cannot show: stop at its bottom edge.
    const int32_t visible = BYTES_PER_ROW * std::max(t.surface.height(), 0);
    const int32_t last = std::min(lastReadableIndex(APUFFER, I_MAX), visible - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const uint8_t b = APUFFER[static_cast<std::size_t>(i)];
        const int x = 8 * (i % BYTES_PER_ROW), y = i / BYTES_PER_ROW;
        // Nibble 0 is the background already filled in and is skipped. A first byte of 0x3A draws
        // value 3 at x = 0 and value 10 at x = 4.
        if (b >> 4) w.P2(x, y, b >> 4);
        if (b & 0x0F) w.P2(x + 4, y, b & 0x0F);
    }
}

// The Koala test comes last so that it overrides the length test, and `last >= 1` guards the two
// bytes it reads. GTIA is never guessed; it has to be chosen in the mode dialog.
int32_t guessPictureType(std::span<const uint8_t> APUFFER, int32_t I_MAX) {
    int32_t typ = GR8;
    if (I_MAX == GR15_WITH_COLOURS) typ = GR15;
    const int32_t last = lastReadableIndex(APUFFER, I_MAX);
    if (last >= 1 && APUFFER[0] == 0xFF && APUFFER[1] == 0x80) typ = KOALA;
    return typ;
}

}  // namespace korvel::graphics

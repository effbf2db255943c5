// Dispatch of one paint to the decoder or font view that MODE and TYP select.
#include "graphics/picture_view.h"

#include <array>

#include "graphics/charset_view.h"
#include "lang/text_tables.h"

namespace korvel::graphics {
namespace {

using Decoder = void (*)(std::span<const uint8_t>, int32_t, PictureTarget&);
// Indexed by TYP, so the order must match PictureType: 0 is Graphics 8, 3 is Koala.
constexpr std::array<Decoder, 4> DECODERS = {COLOR8BILD, COLOR15BILD, COLOR10BILD, PACKBILD};

// The status is set before TYP is looked at, so a TYP other than 0 or 1 still changes the fields
// while the surface keeps its content.
void paintCharset(int32_t TYP, std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t) {
    t.status.format = std::string(t.sprache.tx(lang::B_STA_ROWS, 8));
    t.status.width = t.status.height = t.status.compression = "---";
    if (TYP == 0) ZEIGEMONOZS(APUFFER, I_MAX, t.surface, t.palette);
    if (TYP == 1) ZEIGECOLORZS(APUFFER, I_MAX, t.surface, t.palette);
}

}  // namespace

// The caller must size its surface with the same MODE it then passes to FORMPAINT().
ViewSize viewSize(int32_t MODE) {
    return MODE == 0 ? ViewSize{CHARSET_WIDTH, CHARSET_HEIGHT} : ViewSize{320, 192};
}

void FORMPAINT(int32_t MODE, int32_t TYP, std::span<const uint8_t> APUFFER, int32_t I_MAX,
               PictureTarget& t) {
    if (MODE == 0) {
        paintCharset(TYP, APUFFER, I_MAX, t);
        return;
    }
    // TYP is checked against both ends because it is used as an array index.
    if (TYP >= 0 && TYP < static_cast<int32_t>(DECODERS.size()))
        DECODERS[static_cast<std::size_t>(TYP)](APUFFER, I_MAX, t);
}

}  // namespace korvel::graphics

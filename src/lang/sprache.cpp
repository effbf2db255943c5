/*
 * Maps language codes and list items; SPRACHEWAEHLEN must run after SPRACHE changes, since tx
 * reads only SPX.
 */
#include "lang/sprache.h"

namespace korvel::lang {

void Sprache::SPRACHEWAEHLEN() {
    if (SPRACHE == "de")
        SPX = 1;
    else if (SPRACHE == "en")
        SPX = 2;
}

std::string_view SPRACHCODE(int item) {
    return item == 1 ? "en" : "de";
}

}  // namespace korvel::lang

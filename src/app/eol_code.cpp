/*
 * Skips leading blanks, then builds the byte digit by digit; the first non-digit rejects the whole
 * text.
 */
#include "app/eol_code.h"

namespace korvel::app {

std::optional<uint8_t> parseEolCode(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Before the mask the value is at most 255 * 10 + 9 = 2559, so no length of input
        // overflows.
        value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFu;  // low 8 bits stay exact
    }
    return static_cast<uint8_t>(value);
}

}  // namespace korvel::app

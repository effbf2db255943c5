#pragma once
// The EOL-code field of the main window: the ATASCII code the text conversion turns into a line
// end (155, 0x9B, unless the user types another).
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvel::app {

inline constexpr uint8_t EOL_DEFAULT = 155;

// An unsigned decimal number with optional leading blanks, reduced to its low 8 bits (300 gives
// 44); nullopt for an empty text, letters, a sign or trailing characters.
std::optional<uint8_t> parseEolCode(std::string_view text);

}  // namespace korvel::app

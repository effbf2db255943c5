#pragma once
// Fixed-width number formatting, hex parsing, trimming and padding of the byte strings the
// program works with (one char = one byte).
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::common {

// LN copies of Z; LN = 0 gives "".
std::string ZKETTE(char Z, uint8_t LN);
// ZK without any space character.
std::string ENTFLEER(std::string_view ZK);
// Replaces ZK by "..." + its last N-3 characters and returns it; callers pass ZK longer than N.
// N below 3 or ZK not longer than N leaves ZK unchanged.
std::string ZKGRENZ(std::string& ZK, int32_t N);
// Extension of a listed name: the up to 3 characters after the first "." within its last four
// characters; "" when there is none.
std::string SUCHEEXT(std::string_view ZK);
// Exactly STELLEN (1..4) upper-case hex digits with leading zeros; higher digits are dropped.
std::string DEZTOHEX(uint16_t WERT, int32_t STELLEN);
// Hex text to a 16-bit value; any non-hex character (space, "$") gives 0; "" gives 0;
// digits beyond the fourth from the right are ignored.
uint16_t HEXTODEZ(std::string_view HX);
// Decimal text padded with leading "0" to at least 4 characters (-5 gives "00-5").
std::string ZKZAHL(int32_t ZAHL);
// Right-aligns text in a field of `width` (no cut when longer).
std::string padLeft(std::string_view text, std::size_t width, char fill = ' ');
// Left-aligns text in a field of `width` (no cut when longer).
std::string padRight(std::string_view text, std::size_t width, char fill = ' ');
// Upper-cases ASCII letters only.
std::string upperAscii(std::string_view text);
// Lower-cases ASCII letters only.
std::string lowerAscii(std::string_view text);

}  // namespace korvel::common

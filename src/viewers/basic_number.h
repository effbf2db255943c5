#pragma once
// Atari BASIC floating-point constants: 6 bytes, an exponent byte (power of 100, excess 64,
// sign in bit 7) and ten BCD digits, high nibble first, with the decimal point after the first
// two digits: d1d2.d3...d10 x 100^(E-64).
#include <array>
#include <cstdint>
#include <string>

namespace korvel::viewers {

// The listing text of a BCD number: plain decimals for 0.01 <= value < 10^10, otherwise one
// digit, the fraction and "E+n"/"E-n"; trailing zeros and a bare point are dropped. A set sign
// bit puts "-" in front (saved programs never hold one: a minus is an operator there).
std::string BCDTOSTRING(const std::array<uint8_t, 6>& BCD);

}  // namespace korvel::viewers

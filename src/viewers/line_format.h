#pragma once
// Small appenders for the fixed columns of the dump, disassembly and segment lines. They write
// into the caller's string so that a 32 KiB file is formatted without a temporary per column.
#include <cstdint>
#include <string>

namespace korvel::viewers {

inline constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Two upper-case hex digits of B.
inline void appendHex2(std::string& out, uint8_t B) {
    out.push_back(HEX_DIGITS[B >> 4]);
    out.push_back(HEX_DIGITS[B & 0xF]);
}

// Four upper-case hex digits of W.
inline void appendHex4(std::string& out, uint16_t W) {
    appendHex2(out, static_cast<uint8_t>(W >> 8));
    appendHex2(out, static_cast<uint8_t>(W & 0xFF));
}

// N in decimal, right-aligned with spaces in a field of `width` (wider numbers are not cut).
inline void appendDecimal(std::string& out, int64_t N, std::size_t width) {
    const std::string digits = std::to_string(N);
    if (digits.size() < width) out.append(width - digits.size(), ' ');
    out += digits;
}

}  // namespace korvel::viewers

#pragma once
// ATASCII filters for names and dumps, tab expansion, and code page 437 to UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::common {

// Atari name filter: bit 7 cleared; below 0x20 or above 0x7A becomes ".". Same length.
std::string KONVTEXT(std::string_view ZK);
// Dump character filter: bit 7 cleared; below 0x20 or above 0x7E becomes ".".
char ZEICHEN(uint8_t B);
// Tab at 1-based input position i < 9 becomes 9-i spaces, at i >= 9 one space.
std::string REPLACETAB(std::string_view ZK);
// UTF-8 form of one code page 437 byte (bytes below 0x80 are ASCII).
std::string_view cp437ToUtf8(uint8_t b);
// Appends the UTF-8 form of the code page 437 bytes to `out`.
void appendCp437(std::string& out, std::string_view bytes);

}  // namespace korvel::common

#pragma once
// Token tables of tokenized Atari BASIC programs (the SAVE format) and the character mapping
// of their string constants and REM/DATA text.
#include <array>
#include <cstdint>
#include <string_view>

namespace korvel::viewers {

// Statement names by statement token 0x00..0x37, with the trailing space the listing shows.
// Token 0x36 is the implied LET (no name), 0x37 the line BASIC could not parse ("ERROR - ").
extern const std::array<std::string_view, 56> TOKENLST;
inline constexpr uint8_t LAST_STATEMENT = 55;

// Operator and function names by token byte 0x12..0x54; entries 0..0x11 are empty.
extern const std::array<std::string_view, 85> OPERANDLIST;

// Token bytes inside a statement.
inline constexpr uint8_t TOK_NUMBER = 0x0E;  // 6-byte BCD constant follows
inline constexpr uint8_t TOK_STRING = 0x0F;  // length byte and characters follow
inline constexpr uint8_t TOK_FIRST_OPERATOR = 0x12;
inline constexpr uint8_t TOK_COLON = 0x14;  // end of statement
inline constexpr uint8_t TOK_EOL = 0x16;    // end of line
inline constexpr uint8_t TOK_THEN = 0x1B;
inline constexpr uint8_t TOK_LAST_OPERATOR = 0x54;
inline constexpr uint8_t TOK_FIRST_VARIABLE = 0x80;  // 0x80 + variable number
inline constexpr uint8_t ATASCII_EOL = 0x9B;         // ends REM and DATA text

// Maps an ATASCII character of a string constant or REM/DATA text to the code the listing
// shows: inverse video dropped, graphics and control characters replaced by look-alikes, and
// "<" shown as 0x11.
uint8_t ATASCII(uint8_t Z);

}  // namespace korvel::viewers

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

// Turbo-BASIC XL keeps Atari BASIC's tokens and adds statements from 0x38 on, operators and
// functions from 0x55 on, and hexadecimal constants (token 0x0D, stored as a BCD number).
enum class BasicDialect { Atari, Turbo };
inline constexpr uint8_t TURBO_FIRST_STATEMENT = 0x38;
extern const std::array<std::string_view, 45> TURBO_STATEMENTS;  // by token - 0x38
inline constexpr uint8_t TURBO_FIRST_OPERATOR = 0x55;
extern const std::array<std::string_view, 25> TURBO_OPERATORS;  // by token - 0x55
inline constexpr uint8_t TOK_HEX_NUMBER = 0x0D;                 // Turbo-BASIC XL only

// The listed name of statement token S in `dialect`; nullptr for a token it does not know.
const std::string_view* statementName(uint8_t S, BasicDialect dialect);
// The listed text of operator or function token T (0x12 and up); nullptr when unknown.
const std::string_view* operatorName(uint8_t T, BasicDialect dialect);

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

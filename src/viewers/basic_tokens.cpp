#include "viewers/basic_tokens.h"

namespace korvel::viewers {

// clang-format off
const std::array<std::string_view, 56> TOKENLST = {
    "REM ",   "DATA ",   "INPUT ",  "COLOR ",    "LIST ",    "ENTER ",    "LET ",     "IF ",
    "FOR ",   "NEXT ",   "GOTO ",   "GO TO ",    "GOSUB ",   "TRAP ",     "BYE ",     "CONT ",
    "COM ",   "CLOSE ",  "CLR ",    "DEG ",      "DIM ",     "END ",      "NEW ",     "OPEN ",
    "LOAD ",  "SAVE ",   "STATUS ", "NOTE ",     "POINT ",   "XIO ",      "ON ",      "POKE ",
    "PRINT ", "RAD ",    "READ ",   "RESTORE ",  "RETURN ",  "RUN ",      "STOP ",    "POP",
    "? ",     "GET ",    "PUT ",    "GRAPHICS ", "PLOT ",    "POSITION ", "DOS ",     "DRAWTO ",
    "SETCOLOR ", "LOCATE ", "SOUND ", "LPRINT ", "CSAVE ",   "CLOAD ",    "",         "ERROR - ",
};

const std::array<std::string_view, 85> OPERANDLIST = {
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    ",",      "$",      ":",      ";",      "EOL",    "GOTO ",  "GOSUB ", " TO ",    // 0x12
    " STEP ", " THEN ", "#",      "<=",     "<>",     ">=",     "<",      ">",       // 0x1A
    "=",      "^",      "*",      "+",      "-",      "/",      " NOT ",  " OR ",    // 0x22
    " AND ",  "(",      ")",      "=",      "=",      "<=",     "<>",     ">=",      // 0x2A
    "<",      ">",      "=",      "+",      "-",      "(",      "(",      "(",       // 0x32
    "(",      "(",      ",",      "STR$",   "CHR$",   "USR",    "ASC",    "VAL",     // 0x3A
    "LEN",    "ADR",    "ATN",    "COS",    "PEEK",   "SIN",    "RND",    "FRE",     // 0x42
    "EXP",    "LOG",    "CLOG",   "SQR",    "SGN",    "ABS",    "INT",    "PADDLE",  // 0x4A
    "STICK",  "PTRIG",  "STRIG",                                                     // 0x52
};
// clang-format on

namespace {
// Look-alikes for the ATASCII control and graphics characters 0x00..0x1F.
constexpr std::array<uint8_t, 32> GZ = {7,  25, 5,  4, 23, 2,  47, 92, 47, 46, 92,
                                        96, 96, 6,  6, 46, 12, 32, 6,  16, 7,  6,
                                        5,  22, 21, 5, 3,  15, 24, 18, 27, 26};
// Look-alikes for 0x7B..0x7F (spade, bar, clear-screen arrow, back-space, tab arrows).
constexpr std::array<uint8_t, 5> SZ = {8, 124, 11, 60, 62};
}  // namespace

uint8_t ATASCII(uint8_t Z) {
    Z &= 0x7F;
    if (Z < 0x20) Z = GZ[Z];
    if (Z > 0x7A) Z = SZ[Z - 0x7B];
    if (Z == '<') Z = 0x11;
    return Z;
}

}  // namespace korvel::viewers

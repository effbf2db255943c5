/*
 * Turns the token bytes of a saved BASIC program into the text a listing shows. The lookup
 * functions try the base tables first, which serve both dialects, and reach the Turbo tables only
 * for BasicDialect::Turbo. They return pointers into constant tables, so a caller must test for
 * nullptr before reading a name. ATASCII works apart from them, on one character of program text
 * at a time.
 */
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

// The eighteen empty entries let the token byte serve as the index without subtraction. Several
// tokens share a text, such as "=" at 0x22, 0x2D, 0x2E and 0x34, so a text does not lead back to
// one token.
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

// Statements without arguments have no trailing space, as POP.
const std::array<std::string_view, 45> TURBO_STATEMENTS = {
    "DPOKE ",  "MOVE ",   "-MOVE ",  "*F ",     "REPEAT",  "UNTIL ",  "WHILE ",  "WEND",     // 0x38
    "ELSE",    "ENDIF",   "BPUT ",   "BGET ",   "FILLTO ", "DO",      "LOOP",    "EXIT",     // 0x40
    "DIR ",    "LOCK ",   "UNLOCK ", "RENAME ", "DELETE ", "PAUSE ",  "TIME$=",  "PROC ",    // 0x48
    "EXEC ",   "ENDPROC", "FCOLOR ", "*L ",     "------",  "RENUM ",  "DEL ",    "DUMP ",    // 0x50
    "TRACE ",  "TEXT ",   "BLOAD ",  "BRUN ",   "GO# ",    "#",       "*B ",     "PAINT ",   // 0x58
    "CLS ",    "DSOUND ", "CIRCLE ", "%PUT ",   "%GET ",                                     // 0x60
};

// Entry n belongs to token 0x55 + n, so an insertion in the middle would rename every later token.
const std::array<std::string_view, 25> TURBO_OPERATORS = {
    "DPEEK",  "&",      "!",      "INSTR",  "INKEY$", " EXOR ", "HEX$",   "DEC",       // 0x55
    " DIV ",  "FRAC",   "TIME$",  "TIME",   " MOD ",  "EXEC ",  "RND",    "RAND",      // 0x5D
    "TRUNC",  "%0",     "%1",     "%2",     "%3",     "GO# ",   "UINSTR", "ERR",       // 0x65
    "ERL",                                                                             // 0x6D
};
// clang-format on

const std::string_view* statementName(uint8_t S, BasicDialect dialect) {
    // Token 0x36 yields a pointer to an empty string, not nullptr, which keeps the implied LET
    // apart from an unknown token.
    if (S <= LAST_STATEMENT) return &TOKENLST[S];
    // S is at least 0x38 here, so the difference is never negative: 0x3C gives 4, "REPEAT".
    const std::size_t t = S - TURBO_FIRST_STATEMENT;
    return dialect == BasicDialect::Turbo && t < TURBO_STATEMENTS.size() ? &TURBO_STATEMENTS[t]
                                                                         : nullptr;
}

const std::string_view* operatorName(uint8_t T, BasicDialect dialect) {
    if (T >= TOK_FIRST_OPERATOR && T <= TOK_LAST_OPERATOR) return &OPERANDLIST[T];
    // For T below 0x55 this wraps to a huge index, which the tests below reject; 0x5D gives 8, "
    // DIV ".
    const std::size_t t = T - TURBO_FIRST_OPERATOR;
    return dialect == BasicDialect::Turbo && T >= TURBO_FIRST_OPERATOR && t < TURBO_OPERATORS.size()
               ? &TURBO_OPERATORS[t]
               : nullptr;
}

namespace {
// Look-alikes for the ATASCII control and graphics characters 0x00..0x1F.
constexpr std::array<uint8_t, 32> GZ = {7,  25, 5,  4, 23, 2,  47, 92, 47, 46, 92,
                                        96, 96, 6,  6, 46, 12, 32, 6,  16, 7,  6,
                                        5,  22, 21, 5, 3,  15, 24, 18, 27, 26};
// Look-alikes for 0x7B..0x7F (spade, bar, clear-screen arrow, back-space, tab arrows).
constexpr std::array<uint8_t, 5> SZ = {8, 124, 11, 60, 62};
}  // namespace

uint8_t ATASCII(uint8_t Z) {
    // Without bit 7 the index into SZ stays within 0..4. An end mark 0x9B would turn into the
    // look-alike of 0x1B, so callers have to stop at it beforehand.
    Z &= 0x7F;
    if (Z < 0x20) Z = GZ[Z];
    if (Z > 0x7A) Z = SZ[Z - 0x7B];
    // This test comes last because SZ itself can produce "<": 0x7E becomes 60 there and leaves as
    // 0x11.
    if (Z == '<') Z = 0x11;
    return Z;
}

}  // namespace korvel::viewers

#pragma once
// The 6502 opcode table of the disassembler: the 151 documented NMOS opcodes, plus 0x9C read
// as STY abs,X and 0x9E as STX abs,Y (both undocumented; they store Y resp. X on the NMOS chip
// with a quirky address, and are listed the way the assembler would write them). Every other
// byte is an unknown opcode.
#include <array>
#include <cstdint>
#include <string_view>

namespace korvel::viewers {

// Addressing types, numbered as in the opcode table (TYPLST values).
enum AddrType : uint8_t {
    IMPLIED = 1,
    ACCUMULATOR = 2,
    IMMEDIATE = 3,
    INDEXED_INDIRECT = 4,  // ($nn,X)
    INDIRECT_INDEXED = 5,  // ($nn),Y
    ZERO_PAGE = 6,
    ZERO_PAGE_X = 7,
    ZERO_PAGE_Y = 8,
    ABSOLUTE = 9,
    ABSOLUTE_X = 10,
    ABSOLUTE_Y = 11,
    INDIRECT = 12,  // ($hhll), JMP only
    RELATIVE = 13,  // branches
};

// One entry: opcode byte (CODLST), mnemonic (MNELST), addressing type (TYPLST).
struct Opcode {
    uint8_t code;
    std::string_view mnemonic;
    AddrType type;
};

inline constexpr int32_t OPCODE_COUNT = 153;
extern const std::array<Opcode, OPCODE_COUNT> OPCODES;

// Instruction length in bytes, opcode included, per addressing type (index 0 unused).
inline constexpr std::array<uint8_t, 14> OPERANT = {0, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 2};

// The table entry of opcode byte OP; nullptr for an unknown opcode.
const Opcode* findOpcode(uint8_t OP);

}  // namespace korvel::viewers

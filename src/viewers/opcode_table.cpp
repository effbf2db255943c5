/*
 * Maps an opcode byte to its mnemonic and addressing type. The entries stand in OPCODES grouped by
 * mnemonic, and INDEX, filled from them once, turns a byte into a position there, so findOpcode()
 * needs no search. Adding or removing an entry means changing OPCODE_COUNT as well, while INDEX
 * follows by itself.
 */
#include "viewers/opcode_table.h"

namespace korvel::viewers {

namespace {
// Short aliases let the table rows line up. IZX is ($nn,X) and IZY is ($nn),Y, which are easily
// swapped. The type also selects the instruction length through OPERANT: ABX is 10 and OPERANT[10]
// is 3, so a wrong alias can give a wrong length too.
constexpr AddrType IMP = IMPLIED, ACC = ACCUMULATOR, IMM = IMMEDIATE, IZX = INDEXED_INDIRECT,
                   IZY = INDIRECT_INDEXED, ZP = ZERO_PAGE, ZPX = ZERO_PAGE_X, ZPY = ZERO_PAGE_Y,
                   ABS = ABSOLUTE, ABX = ABSOLUTE_X, ABY = ABSOLUTE_Y, IND = INDIRECT,
                   REL = RELATIVE;
}  // namespace

// clang-format off
const std::array<Opcode, OPCODE_COUNT> OPCODES = {{
    {0x69, "ADC", IMM}, {0x61, "ADC", IZX}, {0x71, "ADC", IZY}, {0x65, "ADC", ZP},
    {0x75, "ADC", ZPX}, {0x6D, "ADC", ABS}, {0x7D, "ADC", ABX}, {0x79, "ADC", ABY},
    {0x29, "AND", IMM}, {0x21, "AND", IZX}, {0x31, "AND", IZY}, {0x25, "AND", ZP},
    {0x35, "AND", ZPX}, {0x2D, "AND", ABS}, {0x3D, "AND", ABX}, {0x39, "AND", ABY},
    {0x0A, "ASL", ACC}, {0x06, "ASL", ZP},  {0x16, "ASL", ZPX}, {0x0E, "ASL", ABS},
    {0x1E, "ASL", ABX},
    {0x90, "BCC", REL}, {0xB0, "BCS", REL}, {0xF0, "BEQ", REL},
    {0x24, "BIT", ZP},  {0x2C, "BIT", ABS},
    {0x30, "BMI", REL}, {0xD0, "BNE", REL}, {0x10, "BPL", REL},
    {0x00, "BRK", IMP},
    {0x50, "BVC", REL}, {0x70, "BVS", REL},
    {0x18, "CLC", IMP}, {0xD8, "CLD", IMP}, {0x58, "CLI", IMP}, {0xB8, "CLV", IMP},
    {0xC9, "CMP", IMM}, {0xC1, "CMP", IZX}, {0xD1, "CMP", IZY}, {0xC5, "CMP", ZP},
    {0xD5, "CMP", ZPX}, {0xCD, "CMP", ABS}, {0xDD, "CMP", ABX}, {0xD9, "CMP", ABY},
    {0xE0, "CPX", IMM}, {0xE4, "CPX", ZP},  {0xEC, "CPX", ABS},
    {0xC0, "CPY", IMM}, {0xC4, "CPY", ZP},  {0xCC, "CPY", ABS},
    {0xC6, "DEC", ZP},  {0xD6, "DEC", ZPX}, {0xCE, "DEC", ABS}, {0xDE, "DEC", ABX},
    {0xCA, "DEX", IMP}, {0x88, "DEY", IMP},
    {0x49, "EOR", IMM}, {0x41, "EOR", IZX}, {0x51, "EOR", IZY}, {0x45, "EOR", ZP},
    {0x55, "EOR", ZPX}, {0x4D, "EOR", ABS}, {0x5D, "EOR", ABX}, {0x59, "EOR", ABY},
    {0xE6, "INC", ZP},  {0xF6, "INC", ZPX}, {0xEE, "INC", ABS}, {0xFE, "INC", ABX},
    {0xE8, "INX", IMP}, {0xC8, "INY", IMP},
    {0x4C, "JMP", ABS}, {0x6C, "JMP", IND},
    {0x20, "JSR", ABS},
    {0xA9, "LDA", IMM}, {0xA1, "LDA", IZX}, {0xB1, "LDA", IZY}, {0xA5, "LDA", ZP},
    {0xB5, "LDA", ZPX}, {0xAD, "LDA", ABS}, {0xBD, "LDA", ABX}, {0xB9, "LDA", ABY},
    {0xA2, "LDX", IMM}, {0xA6, "LDX", ZP},  {0xB6, "LDX", ZPY}, {0xAE, "LDX", ABS},
    {0xBE, "LDX", ABY},
    {0xA0, "LDY", IMM}, {0xA4, "LDY", ZP},  {0xB4, "LDY", ZPX}, {0xAC, "LDY", ABS},
    {0xBC, "LDY", ABX},
    {0x4A, "LSR", ACC}, {0x46, "LSR", ZP},  {0x56, "LSR", ZPX}, {0x4E, "LSR", ABS},
    {0x5E, "LSR", ABX},
    {0xEA, "NOP", IMP},
    {0x09, "ORA", IMM}, {0x01, "ORA", IZX}, {0x11, "ORA", IZY}, {0x05, "ORA", ZP},
    {0x15, "ORA", ZPX}, {0x0D, "ORA", ABS}, {0x1D, "ORA", ABX}, {0x19, "ORA", ABY},
    {0x48, "PHA", IMP}, {0x08, "PHP", IMP}, {0x68, "PLA", IMP}, {0x28, "PLP", IMP},
    {0x2A, "ROL", ACC}, {0x26, "ROL", ZP},  {0x36, "ROL", ZPX}, {0x2E, "ROL", ABS},
    {0x3E, "ROL", ABX},
    {0x6A, "ROR", ACC}, {0x66, "ROR", ZP},  {0x76, "ROR", ZPX}, {0x6E, "ROR", ABS},
    {0x7E, "ROR", ABX},
    {0x40, "RTI", IMP}, {0x60, "RTS", IMP},
    {0xE9, "SBC", IMM}, {0xE1, "SBC", IZX}, {0xF1, "SBC", IZY}, {0xE5, "SBC", ZP},
    {0xF5, "SBC", ZPX}, {0xED, "SBC", ABS}, {0xFD, "SBC", ABX}, {0xF9, "SBC", ABY},
    {0x38, "SEC", IMP}, {0xF8, "SED", IMP}, {0x78, "SEI", IMP},
    {0x81, "STA", IZX}, {0x91, "STA", IZY}, {0x85, "STA", ZP},  {0x95, "STA", ZPX},
    {0x8D, "STA", ABS}, {0x9D, "STA", ABX}, {0x99, "STA", ABY},
    {0x86, "STX", ZP},  {0x96, "STX", ZPY}, {0x8E, "STX", ABS}, {0x9E, "STX", ABY},
    {0x84, "STY", ZP},  {0x94, "STY", ZPX}, {0x8C, "STY", ABS}, {0x9C, "STY", ABX},
    {0xAA, "TAX", IMP}, {0xA8, "TAY", IMP}, {0xBA, "TSX", IMP}, {0x8A, "TXA", IMP},
    {0x9A, "TXS", IMP}, {0x98, "TYA", IMP},
}};
// clang-format on

namespace {
// Table position of every opcode byte, -1 where the byte is unknown.
const std::array<int16_t, 256> INDEX = [] {
    // Positions run up to 152, which int8_t could not hold, and -1 must fit as well.
    std::array<int16_t, 256> index{};
    // Position 0 is a real entry (0x69, ADC immediate), so unknown bytes need a marker that is no
    // position; left at zero they would read as ADC.
    index.fill(-1);
    // Entry 0 sets index[0x69] to 0, entry 1 sets index[0x61] to 1. If a code were listed twice,
    // the later entry would win. With fewer rows than OPCODE_COUNT, the zero-filled rest would
    // carry code 0 and take the slot of BRK.
    for (std::size_t e = 0; e < OPCODES.size(); ++e)
        index[OPCODES[e].code] = static_cast<int16_t>(e);
    return index;
}();
}  // namespace

const Opcode* findOpcode(uint8_t OP) {
    const int16_t e = INDEX[OP];
    // The result points into OPCODES, so the caller does not own it and it stays valid for the
    // whole run. 0x02, for instance, has no entry and gives nullptr.
    return e < 0 ? nullptr : &OPCODES[static_cast<std::size_t>(e)];
}

}  // namespace korvel::viewers

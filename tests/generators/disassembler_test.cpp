/*
 * Checks ASMZEILE, which decodes the one instruction at a cursor into a text line and moves the
 * cursor behind it. K is the position in the data, AD the address shown and LN the bytes left in
 * the segment; K and AD grow by the instruction's length while LN shrinks by it, so repeated calls
 * walk through a segment. The opcode matrix, combined with the expectations per addressing mode,
 * covers all 256 opcode values. The single cases add branch targets, wrapping addresses and
 * instructions cut off by the end of the segment or the data.
 */
#include "viewers/disassembler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "common/strings.h"
#include "generator_fixture.h"
#include "viewers/opcode_table.h"

namespace korvel::test {
namespace {

using viewers::ASMZEILE;
using viewers::DumpCursor;

// The 6502 opcode matrix as a programmer's reference card prints it: one row per mnemonic,
// one column per addressing mode (implied, accumulator, #, (zp,X), (zp),Y, zp, zp,X, zp,Y,
// abs, abs,X, abs,Y, (abs), relative); "--" where the mode does not exist.
constexpr const char* MATRIX = R"(
ADC -- -- 69 61 71 65 75 -- 6D 7D 79 -- --
AND -- -- 29 21 31 25 35 -- 2D 3D 39 -- --
ASL -- 0A -- -- -- 06 16 -- 0E 1E -- -- --
BCC -- -- -- -- -- -- -- -- -- -- -- -- 90
BCS -- -- -- -- -- -- -- -- -- -- -- -- B0
BEQ -- -- -- -- -- -- -- -- -- -- -- -- F0
BIT -- -- -- -- -- 24 -- -- 2C -- -- -- --
BMI -- -- -- -- -- -- -- -- -- -- -- -- 30
BNE -- -- -- -- -- -- -- -- -- -- -- -- D0
BPL -- -- -- -- -- -- -- -- -- -- -- -- 10
BRK 00 -- -- -- -- -- -- -- -- -- -- -- --
BVC -- -- -- -- -- -- -- -- -- -- -- -- 50
BVS -- -- -- -- -- -- -- -- -- -- -- -- 70
CLC 18 -- -- -- -- -- -- -- -- -- -- -- --
CLD D8 -- -- -- -- -- -- -- -- -- -- -- --
CLI 58 -- -- -- -- -- -- -- -- -- -- -- --
CLV B8 -- -- -- -- -- -- -- -- -- -- -- --
CMP -- -- C9 C1 D1 C5 D5 -- CD DD D9 -- --
CPX -- -- E0 -- -- E4 -- -- EC -- -- -- --
CPY -- -- C0 -- -- C4 -- -- CC -- -- -- --
DEC -- -- -- -- -- C6 D6 -- CE DE -- -- --
DEX CA -- -- -- -- -- -- -- -- -- -- -- --
DEY 88 -- -- -- -- -- -- -- -- -- -- -- --
EOR -- -- 49 41 51 45 55 -- 4D 5D 59 -- --
INC -- -- -- -- -- E6 F6 -- EE FE -- -- --
INX E8 -- -- -- -- -- -- -- -- -- -- -- --
INY C8 -- -- -- -- -- -- -- -- -- -- -- --
JMP -- -- -- -- -- -- -- -- 4C -- -- 6C --
JSR -- -- -- -- -- -- -- -- 20 -- -- -- --
LDA -- -- A9 A1 B1 A5 B5 -- AD BD B9 -- --
LDX -- -- A2 -- -- A6 -- B6 AE -- BE -- --
LDY -- -- A0 -- -- A4 B4 -- AC BC -- -- --
LSR -- 4A -- -- -- 46 56 -- 4E 5E -- -- --
NOP EA -- -- -- -- -- -- -- -- -- -- -- --
ORA -- -- 09 01 11 05 15 -- 0D 1D 19 -- --
PHA 48 -- -- -- -- -- -- -- -- -- -- -- --
PHP 08 -- -- -- -- -- -- -- -- -- -- -- --
PLA 68 -- -- -- -- -- -- -- -- -- -- -- --
PLP 28 -- -- -- -- -- -- -- -- -- -- -- --
ROL -- 2A -- -- -- 26 36 -- 2E 3E -- -- --
ROR -- 6A -- -- -- 66 76 -- 6E 7E -- -- --
RTI 40 -- -- -- -- -- -- -- -- -- -- -- --
RTS 60 -- -- -- -- -- -- -- -- -- -- -- --
SBC -- -- E9 E1 F1 E5 F5 -- ED FD F9 -- --
SEC 38 -- -- -- -- -- -- -- -- -- -- -- --
SED F8 -- -- -- -- -- -- -- -- -- -- -- --
SEI 78 -- -- -- -- -- -- -- -- -- -- -- --
STA -- -- -- 81 91 85 95 -- 8D 9D 99 -- --
STX -- -- -- -- -- 86 -- 96 8E -- 9E -- --
STY -- -- -- -- -- 84 94 -- 8C 9C -- -- --
TAX AA -- -- -- -- -- -- -- -- -- -- -- --
TAY A8 -- -- -- -- -- -- -- -- -- -- -- --
TSX BA -- -- -- -- -- -- -- -- -- -- -- --
TXA 8A -- -- -- -- -- -- -- -- -- -- -- --
TXS 9A -- -- -- -- -- -- -- -- -- -- -- --
TYA 98 -- -- -- -- -- -- -- -- -- -- -- --
)";

// Per column: instruction length, operand column and operand text for the bytes 34 12 at
// address 0x2000 (a branch by +0x34 lands on 0x2000 + 2 + 0x34).
struct ModeExpectation {
    int32_t length;
    // The operand bytes as hex, filled to 8 characters so that the mnemonic starts in the same
    // column for every length.
    const char* bytes;
    const char* operand;
};
// The order must be that of the MATRIX columns, as the two are matched by position only. The bytes
// 34 12 read as $1234 because the low byte comes first. The accumulator form shows no operand and
// looks like the implied one.
constexpr ModeExpectation MODES[13] = {
    {1, "        ", ""},        {1, "        ", ""},        {2, " 34     ", "#$34"},
    {2, " 34     ", "($34,X)"}, {2, " 34     ", "($34),Y"}, {2, " 34     ", "$34"},
    {2, " 34     ", "$34,X"},   {2, " 34     ", "$34,Y"},   {3, " 34 12  ", "$1234"},
    {3, " 34 12  ", "$1234,X"}, {3, " 34 12  ", "$1234,Y"}, {3, " 34 12  ", "($1234)"},
    {2, " 34     ", "$2036"},
};

std::string decode(const Bytes& bytes, DumpCursor& c) {
    return ASMZEILE(bytes, c);
}

TEST(Disassembler, EveryOpcodeOfTheMatrixDecodesWithItsModeAndLength) {
    std::map<int, std::string> known;  // opcode -> expected line
    std::istringstream rows(MATRIX);
    std::string mnemonic;
    while (rows >> mnemonic) {
        // Each row must have exactly 13 cells after the mnemonic, since the text is read word by
        // word; a missing cell would shift everything after it.
        for (const ModeExpectation& mode : MODES) {
            std::string cell;
            rows >> cell;
            // The cell has already been read here, so leaving out a mode keeps the columns in
            // step.
            if (cell == "--") continue;
            const int op = std::stoi(cell, nullptr, 16);
            // The text before the opcode takes 16 characters: the position in 5 columns, " - ",
            // the address in 4, a colon and 3 blanks.
            known[op] = "    0 - 2000:   " + cell + mode.bytes + mnemonic + " " + mode.operand;
            // Two operand bytes are always there, so the cursor checks show that a shorter
            // instruction leaves the rest alone.
            Bytes bytes{static_cast<uint8_t>(op), 0x34, 0x12};
            DumpCursor c{0, 0x2000, 3};
            EXPECT_EQ(decode(bytes, c), known[op]) << cell;
            EXPECT_EQ(c.K, mode.length) << cell;
            EXPECT_EQ(c.AD, 0x2000 + mode.length) << cell;
            EXPECT_EQ(c.LN, 3 - mode.length) << cell;
        }
    }
    // The 151 documented opcodes plus 9C and 9E, which the matrix has as STY abs,X and STX abs,Y.
    // An opcode entered twice would make the map smaller.
    EXPECT_EQ(known.size(), 153u);
    for (int op = 0; op < 256; ++op) {
        if (known.count(op)) continue;
        Bytes bytes{static_cast<uint8_t>(op), 0x34, 0x12};
        DumpCursor c{0, 0x2000, 3};
        const std::string line = decode(bytes, c);
        // Skips the 16 characters of position and address described above.
        EXPECT_EQ(line.substr(16), common::DEZTOHEX(static_cast<uint16_t>(op), 2) + "        ??? ")
            << op;
        // An unknown opcode takes one byte only, so decoding goes on at the very next one.
        EXPECT_EQ(c.K, 1) << op;
    }
}

// K, AD and LN are the cursor before the call; length is how far it must move, which can be more
// than the bytes shown.
struct AsmCase {
    const char* name;
    Bytes bytes;
    int32_t K;
    uint16_t AD;
    int32_t LN;
    const char* line;
    int32_t length;
};

class AsmLines : public ::testing::TestWithParam<AsmCase> {};

TEST_P(AsmLines, DecodesOneInstruction) {
    const AsmCase& t = GetParam();
    // NOPs fill the data in front, so the instruction really lies at position K, the number
    // printed at the start of the line.
    Bytes buffer(static_cast<std::size_t>(t.K), 0xEA);
    buffer.insert(buffer.end(), t.bytes.begin(), t.bytes.end());
    DumpCursor c{t.K, t.AD, t.LN};
    EXPECT_EQ(ASMZEILE(buffer, c), t.line);
    EXPECT_EQ(c.K, t.K + t.length);
    // Addresses wrap at 16 bits: 0xFFFF + 3 becomes 0x0002.
    EXPECT_EQ(c.AD, static_cast<uint16_t>(t.AD + t.length));
    // LN may go below zero: the JSR with one byte left in its segment takes it from 1 to -2.
    EXPECT_EQ(c.LN, t.LN - t.length);
}

// Branch offsets are signed and count from the next instruction: at 0x2000, 0x7F gives 0x2002 +
// 127 = 0x2081 and 0x80 gives 0x2002 - 128 = 0x1F82. Targets wrap as well, 0xFFF2 + 0x20 to 0x0012
// and 0x0012 - 128 to 0xFF92. In cutOffBySegmentEnd the operand bytes exist in the data, but LN
// forbids showing them, while the cursor still moves by the full 3.
INSTANTIATE_TEST_SUITE_P(
    Disassembler, AsmLines,
    ::testing::Values(
        AsmCase{"immediate", {0xA9, 0x00}, 6, 0x2000, 2, "    6 - 2000:   A9 00     LDA #$00", 2},
        AsmCase{
            "absolute", {0x8D, 0x00, 0xD4}, 0, 0x2002, 3, "    0 - 2002:   8D 00 D4  STA $D400", 3},
        AsmCase{"implied", {0x60}, 0, 0x2000, 1, "    0 - 2000:   60        RTS ", 1},
        AsmCase{
            "branchToItself", {0xD0, 0xFE}, 0, 0x2010, 2, "    0 - 2010:   D0 FE     BNE $2010", 2},
        AsmCase{
            "branchForward", {0x10, 0x7F}, 0, 0x2000, 2, "    0 - 2000:   10 7F     BPL $2081", 2},
        AsmCase{"branchBack", {0x90, 0x80}, 0, 0x2000, 2, "    0 - 2000:   90 80     BCC $1F82", 2},
        AsmCase{
            "branchWraps", {0xF0, 0x20}, 0, 0xFFF0, 2, "    0 - FFF0:   F0 20     BEQ $0012", 2},
        AsmCase{"branchWrapsBack",
                {0xF0, 0x80},
                0,
                0x0010,
                2,
                "    0 - 0010:   F0 80     BEQ $FF92",
                2},
        AsmCase{"accumulator", {0x0A}, 0, 0x2000, 1, "    0 - 2000:   0A        ASL ", 1},
        AsmCase{"indirect",
                {0x6C, 0x00, 0x03},
                0,
                0x2000,
                3,
                "    0 - 2000:   6C 00 03  JMP ($0300)",
                3},
        AsmCase{"stxAbsY",
                {0x9E, 0x00, 0x20},
                0,
                0x2000,
                3,
                "    0 - 2000:   9E 00 20  STX $2000,Y",
                3},
        AsmCase{"unknown", {0x02, 0xA9}, 0, 0x2000, 2, "    0 - 2000:   02        ??? ", 1},
        AsmCase{"cutOffBySegmentEnd",
                {0x20, 0x00, 0x20},
                0,
                0x2000,
                1,
                "    0 - 2000:   20        ??? ",
                3},
        AsmCase{"addressWraps",
                {0x4C, 0x00, 0x20},
                0,
                0xFFFF,
                3,
                "    0 - FFFF:   4C 00 20  JMP $2000",
                3},
        AsmCase{"wideByteNumber", {0xEA}, 32767, 0x2000, 1, "32767 - 2000:   EA        NOP ", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Disassembler, InstructionCutOffByTheEndOfTheDataIsNotReadBeyondIt) {
    const Bytes data{0xEA, 0x8D, 0x00};  // STA abs missing its last byte
    // LN claims 99 more bytes, so only the size of the data can stop the read here; both limits
    // have to hold.
    DumpCursor c{1, 0x2001, 99};
    EXPECT_EQ(ASMZEILE(data, c), "    1 - 2001:   8D        ??? ");
    // Position 3 is just behind the last byte. The line is empty and LN becomes 0, so that a
    // caller counting LN down comes to its end.
    DumpCursor outside{3, 0x2003, 5};
    EXPECT_EQ(ASMZEILE(data, outside), "");
    EXPECT_EQ(outside.LN, 0);
}

TEST(Disassembler, TableHoldsEachOpcodeOnce) {
    std::set<uint8_t> codes;
    for (const auto& e : viewers::OPCODES) codes.insert(e.code);
    // A set drops duplicates, so equal sizes mean that no opcode has two entries with differing
    // mnemonics or modes.
    EXPECT_EQ(codes.size(), viewers::OPCODES.size());
}

}  // namespace
}  // namespace korvel::test

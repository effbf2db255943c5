/*
 * Lists 6502 code as text, one instruction after another, without following jumps. ASSEMBL loads
 * the file, disassembleBuffer obtains the start position, and writeDisassembly calls ASMZEILE
 * until the cursor runs out. The DumpCursor carries the state between lines: K indexes the data,
 * AD is the address shown and LN counts the bytes left to list.
 */
#include "viewers/disassembler.h"

#include "viewers/line_format.h"
#include "viewers/opcode_table.h"
#include "viewers/start_address.h"

namespace korvel::viewers {

namespace {

// Operand text of the addressing type; b1 and b2 are the bytes after the opcode.
void appendOperand(std::string& line, AddrType type, uint8_t b1, uint8_t b2, uint16_t AD) {
    // The low byte comes first in memory: b1 = 0x34 and b2 = 0x12 give 0x1234.
    const uint16_t word = static_cast<uint16_t>(b2 << 8 | b1);
    switch (type) {
        case IMPLIED:
        case ACCUMULATOR:
            return;
        case IMMEDIATE:
            line += "#$";
            appendHex2(line, b1);
            return;
        case INDEXED_INDIRECT:
            line += "($";
            appendHex2(line, b1);
            line += ",X)";
            return;
        case INDIRECT_INDEXED:
            line += "($";
            appendHex2(line, b1);
            line += "),Y";
            return;
        case ZERO_PAGE:
            line += '$';
            appendHex2(line, b1);
            return;
        case ZERO_PAGE_X:
            line += '$';
            appendHex2(line, b1);
            line += ",X";
            return;
        case ZERO_PAGE_Y:
            line += '$';
            appendHex2(line, b1);
            line += ",Y";
            return;
        case ABSOLUTE:
            line += '$';
            appendHex4(line, word);
            return;
        case ABSOLUTE_X:
            line += '$';
            appendHex4(line, word);
            line += ",X";
            return;
        case ABSOLUTE_Y:
            line += '$';
            appendHex4(line, word);
            line += ",Y";
            return;
        case INDIRECT:
            line += "($";
            appendHex4(line, word);
            line += ')';
            return;
        // The offset is signed and the sum wraps at 16 bits: AD = 0x2000 with b1 = 0xFB gives
        // 0x1FFD.
        case RELATIVE: {
            // The branch offset counts from the instruction after the two-byte branch.
            const auto target = static_cast<uint16_t>(AD + 2 + static_cast<int8_t>(b1));
            line += '$';
            appendHex4(line, target);
            return;
        }
    }
}

// Operand-byte column (8 characters) for an instruction of `length` bytes.
void appendOperandBytes(std::string& line, int32_t length, uint8_t b1, uint8_t b2) {
    // Each case adds exactly eight characters (8, 3 + 5 or 6 + 2), so the mnemonic starts in the
    // same column for every length.
    if (length == 1) {
        line.append(8, ' ');
        return;
    }
    line += ' ';
    appendHex2(line, b1);
    if (length == 2) {
        line.append(5, ' ');
        return;
    }
    line += ' ';
    appendHex2(line, b2);
    line.append(2, ' ');
}

}  // namespace

std::string ASMZEILE(std::span<const uint8_t> data, DumpCursor& c) {
    if (c.K < 0 || static_cast<std::size_t>(c.K) >= data.size()) {
        // A zero count ends the loop in writeDisassembly, which would otherwise never finish with
        // a cursor outside the data.
        c.LN = 0;
        return {};
    }
    const std::size_t k = static_cast<std::size_t>(c.K);
    const uint8_t OP = data[k];
    std::string line;
    line.reserve(40);
    appendDecimal(line, c.K, 5);
    line += " - ";
    appendHex4(line, c.AD);
    line += ":   ";
    appendHex2(line, OP);

    const Opcode* e = findOpcode(OP);
    // An unknown opcode counts as one byte, so decoding resumes at the very next one.
    const int32_t length = e ? OPERANT[e->type] : 1;
    const auto available = static_cast<int32_t>(data.size() - k);
    // Both limits matter: LN may end before the data does, and the data may end before LN. The
    // operand bytes are read only after this test. The eight spaces stand in for the operand-byte
    // column.
    if (!e || c.LN < length || available < length) {
        line += "        ??? ";
    } else {
        const uint8_t b1 = length > 1 ? data[k + 1] : 0;
        const uint8_t b2 = length > 2 ? data[k + 2] : 0;
        appendOperandBytes(line, length, b1, b2);
        line += e->mnemonic;
        line += ' ';
        appendOperand(line, e->type, b1, b2, c.AD);
    }
    // The full length is taken off even if the instruction was cut short, so LN can turn negative:
    // 2 bytes left and a length of 3 give -1. Loops must therefore test LN > 0, not LN != 0.
    c.LN -= length;
    c.AD = static_cast<uint16_t>(c.AD + length);
    c.K += length;
    return line;
}

// The cursor is a copy, so the caller's own position does not move.
bool writeDisassembly(LineWriter& out, std::span<const uint8_t> data, DumpCursor c) {
    if (!out.put(ASM_HEADING)) return false;
    while (c.LN > 0)
        if (!out.put(ASMZEILE(data, c))) return false;
    return true;
}

void ASSEMBL(GenContext& ctx, LineSink& sink) {
    ctx.ub.I_MAX = ctx.disk.LESEFILE(ctx.ub.SEK_NR);
    disassembleBuffer(ctx, sink);
}

void disassembleBuffer(GenContext& ctx, LineSink& sink) {
    DumpCursor c;
    STARTEINGABE(ctx, c);
    // Leaving before the heading is written keeps the text empty after a cancelled input.
    if (ctx.ub.F_ABBR) return;
    LineWriter out(sink, ctx);
    writeDisassembly(out, ctx.data(), c);
}

}  // namespace korvel::viewers

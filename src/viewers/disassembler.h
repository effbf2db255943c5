#pragma once
// 6502 disassembler of the text window (mode 3): a linear walk from a chosen address to the end
// of its segment (load files) or of the file, one instruction per line: byte number, address,
// opcode, operand bytes, mnemonic and operand. No labels, no separation of code and data.
#include <span>
#include <string>
#include <string_view>

#include "viewers/generator_context.h"

namespace korvel::viewers {

// First line of every disassembly ("Code" in column 17, "Mnemo" in column 27).
inline constexpr std::string_view ASM_HEADING = "Byte#   Adr.    Code      Mnemo";

// Decodes the instruction at data[c.K] and moves the cursor past it (K, AD with wrap, LN).
// An unknown opcode, or one longer than the LN bytes left, is shown as "??? " with no operand.
// Reads only data[c.K .. c.K + min(LN, length) - 1]; a K outside data gives "" and LN := 0.
std::string ASMZEILE(std::span<const uint8_t> data, DumpCursor& c);

// Appends the heading and ASMZEILE lines while LN > 0; false when the text area became full.
bool writeDisassembly(LineWriter& out, std::span<const uint8_t> data, DumpCursor c);

// Mode 3: reads the file (SEK_NR), asks for the start address (STARTEINGABE) and lists the
// code from there; a cancelled input leaves the text empty (F_ABBR true).
void ASSEMBL(GenContext& ctx, LineSink& sink);
// ASSEMBL on the file already in APUFFER[0..I_MAX], without reading the disk.
void disassembleBuffer(GenContext& ctx, LineSink& sink);

}  // namespace korvel::viewers

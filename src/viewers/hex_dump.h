#pragma once
// Hex dump of the text window (mode 1): 16 bytes a line with byte number, load address, the
// bytes in hex and a character column. A load file is dumped one segment at a time from a
// chosen address; any other file from a chosen byte number.
#include <span>
#include <string>
#include <string_view>

#include "viewers/generator_context.h"

namespace korvel::viewers {

// First line of every hex dump: "ASCII" starts in column 64, above the character column.
inline constexpr std::string_view HEX_HEADING =
    "Byte#   Adr.  Code                                             ASCII";

// One dump line of at most 16 bytes from data[c.K]; decreases c.LN by the bytes shown and
// leaves K and AD to the caller. Bytes past the end of data are never read: the line stops
// there and LN becomes 0.
std::string HEXZEILE(std::span<const uint8_t> data, DumpCursor& c);

// Appends the heading and the lines while LN > 0, K and AD advancing by 16 a line; false when
// the text area became full.
bool writeHexDump(LineWriter& out, std::span<const uint8_t> data, DumpCursor c);

// Mode 1: reads the file (SEK_NR), asks for the start (STARTEINGABE) and dumps from there; a
// cancelled input leaves the text empty (F_ABBR true).
void HEXDUMP(GenContext& ctx, LineSink& sink);
// HEXDUMP on the file already in APUFFER[0..I_MAX], without reading the disk.
void hexDumpBuffer(GenContext& ctx, LineSink& sink);

}  // namespace korvel::viewers

/*
 * Formats the bytes in APUFFER as dump lines: HEXDUMP() reads the file first, hexDumpBuffer() asks
 * for the start, and writeHexDump() puts out line after line until LN runs out or the sink is
 * full.
 */
#include "viewers/hex_dump.h"

#include "common/charsets.h"
#include "viewers/line_format.h"
#include "viewers/start_address.h"

namespace korvel::viewers {

std::string HEXZEILE(std::span<const uint8_t> data, DumpCursor& c) {
    std::string line;
    line.reserve(80);
    appendDecimal(line, c.K, 5);
    line += " - ";
    appendHex4(line, c.AD);
    line += ": ";
    char chars[16];
    std::size_t shown = 0;
    for (int32_t L = 0; L < 16; ++L) {
        const int64_t index = static_cast<int64_t>(c.K) + L;
        // Zeroing LN at the end of the data pads the rest of this line and also ends the loop in
        // writeHexDump().
        if (c.LN > 0 && (index < 0 || index >= static_cast<int64_t>(data.size()))) c.LN = 0;
        if (c.LN > 0) {
            const uint8_t B = data[static_cast<std::size_t>(index)];
            appendHex2(line, B);
            line += ' ';
            chars[shown++] = common::ZEICHEN(B);
            --c.LN;
        } else {
            // Three blanks stand for the missing two digits and space, so the characters of a
            // short line still start in column 64.
            line.append(3, ' ');
        }
    }
    line += ' ';
    line.append(chars, shown);
    return line;
}

bool writeHexDump(LineWriter& out, std::span<const uint8_t> data, DumpCursor c) {
    if (!out.put(HEX_HEADING)) return false;
    while (c.LN > 0) {
        const std::string line = HEXZEILE(data, c);
        c.K += 16;
        // The cast wraps the address: 0xFFF8 + 16 becomes 0x0008.
        c.AD = static_cast<uint16_t>(c.AD + 16);
        if (!out.put(line)) return false;
    }
    return true;
}

void HEXDUMP(GenContext& ctx, LineSink& sink) {
    ctx.ub.I_MAX = ctx.disk.LESEFILE(ctx.ub.SEK_NR);
    hexDumpBuffer(ctx, sink);
}

void hexDumpBuffer(GenContext& ctx, LineSink& sink) {
    DumpCursor c;
    STARTEINGABE(ctx, c);
    if (ctx.ub.F_ABBR) return;
    LineWriter out(sink, ctx);
    writeHexDump(out, ctx.data(), c);
}

}  // namespace korvel::viewers

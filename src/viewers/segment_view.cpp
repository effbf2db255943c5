/*
 * Lists the segments of a load file from the SEGMENTE table once LESESEGM has accepted the buffer.
 * SEGM reads the file and hands over to segmentListBuffer, which writes the heading and a line per
 * segment through one LineWriter and stops as soon as a put fails. Run and init addresses come
 * from the file data, not from the table.
 */
#include "viewers/segment_view.h"

#include <optional>

#include "lang/text_tables.h"
#include "viewers/line_format.h"
#include "viewers/start_address.h"

namespace korvel::viewers {

namespace {

// The word at data[index], index+1; nothing when the file was cut off before it.
std::optional<uint16_t> wordAt(const GenContext& ctx, std::size_t index) {
    const auto data = ctx.data();
    // Adding to the index instead of subtracting from the size keeps this right for empty data,
    // where size() - 1 would wrap.
    if (index + 1 >= data.size()) return std::nullopt;
    return static_cast<uint16_t>(data[index] | data[index + 1] << 8);
}

// The extra line for a 4-byte segment at 0x02E0 that sets run and init vector at once.
std::optional<std::string> initLine(const GenContext& ctx, const disk::SEGEINTR& s) {
    if (s.START != RUNAD || s.ENDE - s.START + 1 != 4) return std::nullopt;
    const auto init = wordAt(ctx, std::size_t{s.BYTENR} + 2);
    if (!init) return std::nullopt;
    // A segment line has 28 columns before its label (5 + 4 + 4 + 3 + 4 + 8) and " -> " takes 4
    // more, so this "Init:" stands under the "Run:" above it.
    std::string line(32, ' ');
    line += "Init: $";
    appendHex4(line, *init);
    return line;
}

}  // namespace

std::string segmentLine(const GenContext& ctx, int32_t k) {
    const disk::SEGEINTR& s = ctx.disk.SEGMENTE[static_cast<std::size_t>(k)];
    std::string line;
    line.reserve(48);
    appendDecimal(line, s.BYTENR, 5);
    line += " - $";
    appendHex4(line, s.START);
    line += "  $";
    appendHex4(line, s.ENDE);
    appendDecimal(line, s.ENDE - s.START + 1, 8);
    const char* label = s.START == RUNAD ? " -> Run:  $" : s.START == INITAD ? " -> Init: $" : "";
    if (*label) {
        // When the vector bytes are missing the label is dropped as well, but range and length
        // still appear.
        if (const auto vector = wordAt(ctx, s.BYTENR)) {
            line += label;
            appendHex4(line, *vector);
        }
    }
    return line;
}

void SEGM(GenContext& ctx, LineSink& sink) {
    ctx.ub.I_MAX = ctx.disk.LESEFILE(ctx.ub.SEK_NR);
    segmentListBuffer(ctx, sink);
}

void segmentListBuffer(GenContext& ctx, LineSink& sink) {
    if (!ctx.disk.LESESEGM(ctx.ub.I_MAX)) {
        ctx.dialogs().message(ctx.sprache().tx(lang::T_MSG_ROWS, 3), platform::Icon::Error,
                              platform::Buttons::Ok);
        return;
    }
    LineWriter out(sink, ctx);
    if (!out.put(SEGMENT_HEADING)) return;
    const int32_t count = segmentCount(ctx.disk);
    for (int32_t k = 0; k < count; ++k) {
        const disk::SEGEINTR& s = ctx.disk.SEGMENTE[static_cast<std::size_t>(k)];
        if (!out.put(segmentLine(ctx, k))) return;
        if (const auto extra = initLine(ctx, s))
            if (!out.put(*extra)) return;
    }
}

}  // namespace korvel::viewers

#include "viewers/text_view.h"

#include <algorithm>
#include <string>

#include "common/charsets.h"

namespace korvel::viewers {

namespace {
constexpr uint8_t CR = 0x0D;

bool putLine(LineWriter& out, std::string_view bytes) {
    std::string utf8;
    common::appendCp437(utf8, bytes);
    return out.put(utf8);
}
}  // namespace

bool writeTextLines(LineWriter& out, std::span<const uint8_t> text) {
    std::string line;
    for (std::size_t k = 0; k < text.size(); ++k) {
        uint8_t b = text[k];
        if (b == CR) {
            if (!putLine(out, line)) return false;
            line.clear();
            continue;
        }
        line.push_back(static_cast<char>(b));
        if (line.size() <= TEXT_LINE_MAX) continue;
        // 81 characters: break after the last space or hyphen among the first 80 and read the
        // rest again; a line without one breaks after its 80th character.
        auto head = std::string_view(line).substr(0, TEXT_LINE_MAX);
        auto j = head.find_last_of(" -");
        if (j == std::string_view::npos) {
            if (!putLine(out, head)) return false;
            line.erase(0, TEXT_LINE_MAX);
            continue;
        }
        if (!putLine(out, head.substr(0, j + 1))) return false;
        k = k - TEXT_LINE_MAX + j;
        line.clear();
    }
    return line.empty() || putLine(out, line);
}

void TEXT(GenContext& ctx, LineSink& sink) {
    ctx.ub.I_MAX = ctx.disk.LESETEXT(ctx.ub.SEK_NR);
    LineWriter out(sink, ctx);
    writeTextLines(out, ctx.data());
}

}  // namespace korvel::viewers

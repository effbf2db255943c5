#include "viewers/text_search.h"

namespace korvel::viewers {

namespace {

// Only a-z change; a UTF-8 sequence never contains these bytes, so umlauts stay as they are.
// A plain index loop: this runs over a whole megabyte-sized disassembly on every search.
std::string foldAsciiLetters(std::string_view s) {
    std::string out(s);
    char* p = out.data();
    for (std::size_t i = 0, n = out.size(); i < n; ++i)
        if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - ('a' - 'A'));
    return out;
}

// UTF-16 units the text control counts for the bytes: continuation bytes count nothing, a
// four-byte sequence two, and the CR of a CR LF nothing (the control keeps one line break).
int32_t controlUnits(std::string_view bytes, std::string_view following) {
    int32_t n = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) == 0x80) continue;
        if (b == '\r') {
            const char next =
                i + 1 < bytes.size() ? bytes[i + 1] : (following.empty() ? '\0' : following[0]);
            if (next == '\n') continue;
        }
        n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace

std::string joinWithCrLf(std::string_view lfText) {
    std::string out;
    out.reserve(lfText.size() + lfText.size() / 8);  // room for a CR per line of 8 or more
    for (std::size_t from = 0;;) {
        const std::size_t at = lfText.find('\n', from);
        if (at == std::string_view::npos) {
            out.append(lfText.substr(from));
            return out;
        }
        out.append(lfText.substr(from, at - from)).append("\r\n");
        from = at + 1;
    }
}

FoundText FINDINMEMO(std::string_view text, std::string_view search, int32_t start) {
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (search.empty() || from >= text.size()) return {};
    const std::string haystack = foldAsciiLetters(text);
    const std::size_t at = std::string_view(haystack).find(foldAsciiLetters(search), from);
    if (at == std::string_view::npos) return {};
    FoundText found;
    found.P = static_cast<int32_t>(at) + 1;
    found.selStart = controlUnits(text.substr(0, at), text.substr(at));
    found.selLength = controlUnits(search, {});
    return found;
}

FoundText SearchState::Suchen2(std::string_view text) {
    if (SUCHTEXT != SUCHSTR) {
        SUCHSTART = 0;
        SUCHSTR = SUCHTEXT;
    }
    const FoundText found = FINDINMEMO(text, SUCHSTR, SUCHSTART + 1);
    SUCHSTART = found.P;
    return found;
}

}  // namespace korvel::viewers

// Reversible escaping of byte strings into UTF-8 text (see byte_escape.h).
#include "common/byte_escape.h"

#include <cstdint>

namespace korvel::common {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// Tests for the bit pattern 10xxxxxx: 0xA9 & 0xC0 is 0x80 and passes, 0xC3 & 0xC0 is 0xC0 and does
// not.
bool isContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Takes upper-case digits too, although escapeBytes writes lower case, so "\xE9" and "\xe9" both
// decode to the byte 0xE9.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto at = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = at(0);
    if (lead < 0x80) return 1;
    // The second byte's range depends on the lead byte: that rules out overlong forms,
    // surrogates (U+D800-DFFF) and code points beyond U+10FFFF.
    std::size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which
    // take one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate; the limit 0x9F turns it away.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end is never read past: a lone C3
    // wants 2 bytes, has 1 and gives 0.
    if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(at(i))) return 0;
    return length;
}

std::string escapeBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t n = utf8SequenceLength(bytes);
        // Doubling the backslash keeps the text reversible: a name that really contains the four
        // characters "\x41" would otherwise come back as "A".
        if (n == 1 && bytes[0] == '\\') {
            out += "\\\\";
        } else if (n > 0) {
            out.append(bytes.substr(0, n));
        } else {
            const auto b = static_cast<uint8_t>(bytes[0]);
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 0x0F];
        }
        // A bad byte is taken alone, so the byte after it gets its own chance to start a sequence.
        // E2 28 A1 becomes "\xe2(\xa1", with the "(" kept.
        bytes.remove_prefix(n > 0 ? n : 1);
    }
    return out;
}

// One "." stands for a whole control character, so C2 85 shrinks from two bytes to one and the
// result can be shorter than the text. There is no way back from it, unlike escapeBytes.
std::string terminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = utf8SequenceLength(text);
        const auto lead = static_cast<uint8_t>(text[0]);
        // U+0080-U+009F are C2 80 - C2 9F.
        const bool control = n == 0 || (n == 1 && (lead < 0x20 || lead == 0x7F)) ||
                             (n == 2 && lead == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0);
        if (control)
            out += '.';
        else
            out.append(text.substr(0, n));
        text.remove_prefix(n > 0 ? n : 1);
    }
    return out;
}

std::optional<std::string> unescapeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            // Skips the rest of the escape; the loop's own ++i accounts for one character. Without
            // it the second backslash would be read as the start of another escape.
            i += 1;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) >= 0 &&
                   hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace korvel::common

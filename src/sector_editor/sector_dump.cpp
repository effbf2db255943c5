/*
 * Converts between sectors and command-line text: bytes into dump lines, and a typed sector number
 * into an integer. The two functions share no state.
 */
#include "sector_editor/sector_dump.h"

#include <algorithm>
#include <charconv>

#include "common/charsets.h"
#include "common/strings.h"

namespace korvel::sector_editor {

namespace {

constexpr std::size_t BYTES_PER_LINE = 16;

// The empty check matters because std::all_of is true for no characters; it makes a lone "$" or an
// empty text fail.
bool allOf(std::string_view text, bool (*pred)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), pred);
}
bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDecimal(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::vector<std::string> sectorDumpLines(std::span<const uint8_t> bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += BYTES_PER_LINE) {
        auto row = bytes.subspan(at, std::min(BYTES_PER_LINE, bytes.size() - at));
        std::string line = common::DEZTOHEX(static_cast<uint16_t>(at), 2) + ":";
        std::string chars;
        for (uint8_t b : row) {
            line += " " + common::DEZTOHEX(b, 2);
            chars += common::ZEICHEN(b);
        }
        // A missing byte takes three columns, a space and two digits, so a row of 8 bytes gets 24
        // spaces.
        line.append(3 * (BYTES_PER_LINE - row.size()), ' ');
        lines.push_back(line + "  " + chars);
    }
    return lines;
}

std::optional<int32_t> parseSectorNumber(std::string_view text) {
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
        if (text.size() > 4 || !allOf(text, isHex)) return std::nullopt;
        return common::HEXTODEZ(text);
    }
    // Five digits give at most 99999, so from_chars cannot overflow. 0 is accepted, and the number
    // is not compared with the size of a disk here.
    if (text.size() > 5 || !allOf(text, isDecimal)) return std::nullopt;
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace korvel::sector_editor

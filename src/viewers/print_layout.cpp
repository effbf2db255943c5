/*
 * Prepares text for printing: layoutPages() gives every line a page and a vertical position, and
 * the small helpers supply the title, the page label and text with its tabs replaced by spaces.
 */
#include "viewers/print_layout.h"

#include <algorithm>

#include "lang/text_tables.h"

namespace korvel::viewers {

std::vector<PrintedPage> layoutPages(int32_t lineCount, int32_t FNT_SIZE, bool title) {
    // No font comes near 1000 points; the bound keeps every position far from overflowing.
    const int32_t rowHeight = 10 * std::clamp(FNT_SIZE, 1, 1000);
    const int32_t top = HEADER_Y + (title ? 2 * rowHeight : 0);
    std::vector<PrintedPage> pages(1);
    int32_t row = 0;
    for (int32_t line = 0; line < lineCount; ++line) {
        pages.back().lines.push_back({line, top + row * rowHeight});
        // The test comes after the line is placed, so the row that passes the limit still belongs
        // to this page; the second condition avoids an empty last page.
        if (row * rowHeight > PAGE_ROW_LIMIT && line + 1 < lineCount) {
            pages.push_back({pages.back().number + 1, {}});
            row = 0;
        } else {
            ++row;
        }
    }
    return pages;
}

std::string printTitle(std::string_view caption) {
    return "< " + std::string(caption) + " >";
}

std::string pageLabel(const lang::Sprache& sprache, int32_t page) {
    return std::string(sprache.tx(lang::T_MSG_ROWS, 15)) + std::to_string(page);
}

std::string expandTabs(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    int32_t position = 0;  // 1-based character position of the current byte's character
    for (char c : line) {
        // UTF-8 continuation bytes (10xxxxxx) do not count, so an umlaut of two bytes is one
        // position.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++position;
        if (c != '\t') {
            out.push_back(c);
            continue;
        }
        // After two characters the tab is at position 3 and becomes 9 - 3 = 6 spaces; from
        // position 8 on it becomes one.
        out.append(position < 9 ? static_cast<std::size_t>(9 - position) : 1, ' ');
    }
    return out;
}

}  // namespace korvel::viewers

#pragma once
// Page layout of a printed text, in the device units of a 600 dpi printer (the printing code
// scales them to the real printer): the text starts 500 units from the left, the header line
// (title and page label) sits at y = 100, and a row is 10 units per point of the text font.
// A page ends after the first row lying more than 6000 units below the first one, so a
// 10-point text takes 62 lines a page, a 12-point one 52 and an 8-point one 77.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lang/sprache.h"

namespace korvel::viewers {

inline constexpr int32_t PRINT_DPI = 600;
inline constexpr int32_t RAND = 500;             // left margin of title and text
inline constexpr int32_t HEADER_Y = 100;         // title and page label
inline constexpr int32_t PAGE_LABEL_X = 4000;    // "Seite: n"
inline constexpr int32_t PAGE_ROW_LIMIT = 6000;  // offset after which a page ends
inline constexpr int32_t HEADER_FONT_SIZE = 10;  // title and page label: "Courier New" 10

// One text line on a page: its index among the text's lines and its top edge.
struct PrintedLine {
    int32_t line = 0;
    int32_t y = 0;
};

struct PrintedPage {
    int32_t number = 1;
    std::vector<PrintedLine> lines;
};

// Pages for `lineCount` lines in a font of FNT_SIZE points (kept within 1..1000); with
// `title` every page's lines start 20 * FNT_SIZE lower. No lines give one page with only its
// header, so the print job always shows what was printed.
std::vector<PrintedPage> layoutPages(int32_t lineCount, int32_t FNT_SIZE, bool title);

// Title of every page: "< " + caption + " >".
std::string printTitle(std::string_view caption);
// Page label: T_MSG row 15 ("Seite: " / "page: ") and the number.
std::string pageLabel(const lang::Sprache& sprache, int32_t page);

// REPLACETAB for a UTF-8 line: a tab at character position i (1-based) < 9 becomes 9 - i
// spaces, a later one a single space; positions count characters, not bytes.
std::string expandTabs(std::string_view line);

}  // namespace korvel::viewers

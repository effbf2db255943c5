#pragma once
// Searching the text of the text window. Only the letters a-z are compared without regard to
// case; umlauts and every other character must match exactly. Positions are 1-based byte
// positions in the UTF-8 text with its lines joined by CR LF, which is how the last match is
// remembered from one search (and one opening of the window) to the next.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::viewers {

// A match as the text control selects it.
struct FoundText {
    int32_t P = 0;          // 1-based byte position of the match; 0 = nothing found
    int32_t selStart = 0;   // UTF-16 units before the match, a CR LF counted as one line break
    int32_t selLength = 0;  // UTF-16 units of the search text
};

// The text control's lines (joined by "\n") joined by CR LF instead.
std::string joinWithCrLf(std::string_view lfText);

// FINDINMEMO: the first occurrence of `search` in the CR LF text `text` at byte position
// `start` (1-based) or later, a-z folded to A-Z on both sides. Nothing found, an empty search
// text or a start beyond the text give P = 0; a start below 1 searches from the beginning.
FoundText FINDINMEMO(std::string_view text, std::string_view search, int32_t start);

// The search state the text window keeps for the whole run.
struct SearchState {
    std::string SUCHTEXT;   // the window's search text, copied from the find dialog
    std::string SUCHSTR;    // the text of the last search
    int32_t SUCHSTART = 0;  // byte position of its last match; 0 = none yet or nothing found

    // Suchen2: a new SUCHTEXT starts at the beginning, the same one continues after the last
    // match. P = 0 in the result means nothing (further) was found; the next call then starts
    // at the beginning again.
    FoundText Suchen2(std::string_view text);
};

}  // namespace korvel::viewers

#pragma once
// The current language and the lookup of table rows in it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang/text_tables.h"

namespace korvel::lang {

// Names of the languages in the settings dialog, item 0 = "de", item 1 = "en".
inline constexpr std::array<std::string_view, 2> SPRACHLISTE = {"Deutsch", "English"};
// Tab captions of the main window's sort selector, per language.
inline constexpr std::array<std::string_view, 3> TABDLISTE = {"unsortiert", "Name", "Erweiterung"};
inline constexpr std::array<std::string_view, 3> TABELISTE = {"unsort", "name", "extension"};

struct Sprache {
    std::string SPRACHE = "de";  // two-letter code as stored in the configuration
    int32_t SPX = 1;             // column: 1 German, 2 English

    // "de" -> 1, "en" -> 2; any other code leaves SPX as it is.
    void SPRACHEWAEHLEN();

    // Row `row` (1-based) of `table` in the current language; an out-of-range row gives "".
    template <std::size_t N>
    std::string_view tx(const std::array<TextRow, N>& table, int row) const {
        if (row < 1 || row > static_cast<int>(N)) return {};
        const TextRow& r = table[static_cast<std::size_t>(row - 1)];
        return SPX == 2 ? r.en : r.de;
    }

    // H_TAB[SPX]: the three sort-tab captions of the current language.
    const std::array<std::string_view, 3>& H_TAB() const {
        return SPX == 2 ? TABELISTE : TABDLISTE;
    }
};

// The tables are constant data built into the program; kept for the start-up order of the
// main window, which calls it on every activation. Returns nothing and changes nothing.
inline void INITSPRACHEN() {}

// Language code of a SPRACHLISTE item (0 -> "de", 1 -> "en"); other items give "de".
std::string_view SPRACHCODE(int item);

}  // namespace korvel::lang

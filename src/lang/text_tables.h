/*
 * Declares the program's wording as fixed-size arrays of German and English pairs. The length is
 * part of each array's type, and an initializer with fewer rows still compiles, leaving empty
 * texts at the end.
 */
#pragma once
// Two-column text tables (German, English); rows are numbered from 1 as everywhere in the program.
#include <array>
#include <string_view>

namespace korvel::lang {

// Views own no characters, so the text behind them must outlive the table.
struct TextRow {
    std::string_view de;
    std::string_view en;
};

// Row r sits at index r - 1: row 25 here is element 24.
extern const std::array<TextRow, 25> H_MENU_ROWS;
extern const std::array<TextRow, 16> H_HINT_ROWS;
extern const std::array<TextRow, 7> H_MSG_ROWS;
extern const std::array<TextRow, 10> H_STA_ROWS;
extern const std::array<TextRow, 8> H_LAB_ROWS;
extern const std::array<TextRow, 21> T_MENU_ROWS;
extern const std::array<TextRow, 12> T_HINT_ROWS;
extern const std::array<TextRow, 15> T_MSG_ROWS;
extern const std::array<TextRow, 12> B_MENU_ROWS;
extern const std::array<TextRow, 6> B_HINT_ROWS;
extern const std::array<TextRow, 8> B_STA_ROWS;
extern const std::array<TextRow, 19> E_MENU_ROWS;
extern const std::array<TextRow, 9> E_HINT_ROWS;
extern const std::array<TextRow, 3> E_MSG_ROWS;
extern const std::array<TextRow, 4> E_STA_ROWS;
extern const std::array<TextRow, 10> S_LAB_ROWS;
extern const std::array<TextRow, 5> F_LAB_ROWS;
extern const std::array<TextRow, 6> M_LAB_ROWS;
extern const std::array<TextRow, 10> ERRMSG_ROWS;

}  // namespace korvel::lang

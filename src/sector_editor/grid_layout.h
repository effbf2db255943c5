#pragma once
// The byte grid of the sector editor as plain data: 33 columns by 16 rows. Columns 0-15 hold
// the bytes of one row as two hex digits, column 16 is a read-only separator, columns 17-32
// hold the same bytes as single characters. Byte i sits in row i / 16.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::sector_editor {

inline constexpr int GRID_COLUMNS = 33;
inline constexpr int GRID_ROWS = 16;
inline constexpr int BYTES_PER_ROW = 16;
inline constexpr int SEPARATOR_COLUMN = 16;
inline constexpr int FIRST_CHAR_COLUMN = 17;

enum class CellKind { Hex, Separator, Char, Outside };

// What a column shows; Outside for columns below 0 or above 32.
CellKind cellKind(int column);
// Byte index of a hex or character cell; nullopt for the separator and cells outside the grid.
std::optional<int> byteIndex(int row, int column);
// Row of byte `index` (0..255).
inline int rowOf(int index) {
    return index / BYTES_PER_ROW;
}
// Hex column of byte `index`.
inline int hexColumnOf(int index) {
    return index % BYTES_PER_ROW;
}
// Character column of byte `index`.
inline int charColumnOf(int index) {
    return FIRST_CHAR_COLUMN + index % BYTES_PER_ROW;
}
// Number of grid rows a sector of `length` bytes fills (8 for 128, 16 for 256, 0 for none).
int filledRows(int length);

// Hex cell text: two upper-case digits.
std::string hexCellText(uint8_t value);
// Character cell text (UTF-8): bytes below 0x80 as that character, control codes included;
// 0x80-0xFF, which are no one-byte UTF-8 text, as "?".
std::string charCellText(uint8_t value);

// Outcome of the text typed into one cell.
struct CellEdit {
    bool changesByte = false;  // the byte takes `value`
    uint8_t value = 0;
    std::string hexText;   // new text of the byte's hex cell (when changesByte)
    std::string charText;  // new text of the byte's character cell (when changesByte)
};

// Applies the cell editor's current UTF-8 text of `column`: a hex cell takes effect at exactly two
// characters (anything but two hex digits gives 0); a character cell takes the first byte of the
// text when character input is allowed and the text is not empty; the separator never changes.
CellEdit cellTextEdited(int column, std::string_view text, bool asciiEdit);

}  // namespace korvel::sector_editor

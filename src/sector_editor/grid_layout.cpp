/*
 * Maps grid cells to byte positions and converts between byte values and cell texts, in functions
 * that keep no state. Column ranges are told apart in cellKind alone; byteIndex and cellTextEdited
 * branch on its answer. Accepted input ends in byteEdit, so both returned texts come from the same
 * value.
 */
#include "sector_editor/grid_layout.h"

#include "common/strings.h"

namespace korvel::sector_editor {

namespace {

// Characters of a UTF-8 text: every byte that is not a continuation byte (10xxxxxx) starts one.
std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++n;
    return n;
}

CellEdit byteEdit(uint8_t value) {
    return {true, value, hexCellText(value), charCellText(value)};
}

}  // namespace

CellKind cellKind(int column) {
    if (column < 0 || column >= GRID_COLUMNS) return CellKind::Outside;
    if (column < SEPARATOR_COLUMN) return CellKind::Hex;
    if (column == SEPARATOR_COLUMN) return CellKind::Separator;
    return CellKind::Char;
}

std::optional<int> byteIndex(int row, int column) {
    if (row < 0 || row >= GRID_ROWS) return std::nullopt;
    switch (cellKind(column)) {
        case CellKind::Hex:
            return row * BYTES_PER_ROW + column;
        case CellKind::Char:
            // Row 2, column 20 gives 32 + 20 - 17 = 35, the same byte as hex column 3 of that row.
            return row * BYTES_PER_ROW + column - FIRST_CHAR_COLUMN;
        default:
            return std::nullopt;
    }
}

int filledRows(int length) {
    if (length <= 0) return 0;
    // Rounds up, so a partly filled row counts: 130 bytes give 145 / 16 = 9.
    int rows = (length + BYTES_PER_ROW - 1) / BYTES_PER_ROW;
    return rows > GRID_ROWS ? GRID_ROWS : rows;
}

std::string hexCellText(uint8_t value) {
    return common::DEZTOHEX(value, 2);
}

std::string charCellText(uint8_t value) {
    if (value >= 0x80) return "?";
    return std::string(1, static_cast<char>(value));
}

CellEdit cellTextEdited(int column, std::string_view text, bool asciiEdit) {
    switch (cellKind(column)) {
        case CellKind::Hex:
            // Counts characters, not bytes: a lone "ä" takes two bytes but is still incomplete
            // input.
            if (utf8Length(text) != 2) return {};
            // HEXTODEZ answers 0 for anything that is not hex digits, "g1" included.
            return byteEdit(static_cast<uint8_t>(common::HEXTODEZ(text)));
        case CellKind::Char:
            if (!asciiEdit || text.empty()) return {};
            // Only the first UTF-8 byte counts: "ä" is C3 A4, so the byte becomes 0xC3 and its
            // cell shows "?".
            return byteEdit(static_cast<uint8_t>(text.front()));
        default:
            return {};
    }
}

}  // namespace korvel::sector_editor

/*
 * Checks the arithmetic between a byte's index in the sector and its two grid cells, the text
 * those cells show, and how typed text turns into a byte. The functions under test are called with
 * plain values, with no disk or editor behind them.
 */
#include "sector_editor/grid_layout.h"

#include <gtest/gtest.h>

namespace korvel::sector_editor {
namespace {

TEST(GridLayout, EveryByteHasOneHexAndOneCharacterCell) {
    // Goes from index to cell and back. Byte 0x1F lies in row 1, in hex column 15 and character
    // column 32.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(byteIndex(rowOf(i), hexColumnOf(i)), i);
        EXPECT_EQ(byteIndex(rowOf(i), charColumnOf(i)), i);
    }
    // Columns 0-15 are hex, 17-32 characters; anything outside, or a row outside 0-15, has no
    // byte.
    EXPECT_EQ(byteIndex(3, 16), std::nullopt);  // separator
    EXPECT_EQ(byteIndex(16, 0), std::nullopt);
    EXPECT_EQ(byteIndex(0, 33), std::nullopt);
    EXPECT_EQ(byteIndex(-1, 0), std::nullopt);
    EXPECT_EQ(charColumnOf(0x1F), 32);
}

// Sixteen bytes fill a row: 128 / 16 = 8.
TEST(GridLayout, SectorLengthDecidesTheFilledRows) {
    EXPECT_EQ(filledRows(128), 8);
    EXPECT_EQ(filledRows(256), 16);
    EXPECT_EQ(filledRows(0), 0);
}

TEST(GridLayout, CellTexts) {
    EXPECT_EQ(hexCellText(0x9B), "9B");
    EXPECT_EQ(charCellText(0x9B), "?");
    EXPECT_EQ(hexCellText(0x0A), "0A");
    EXPECT_EQ(charCellText(0x41), "A");
    EXPECT_EQ(charCellText(0x7F), "\x7F");
    EXPECT_EQ(charCellText(0x00), std::string(1, '\0'));  // control codes are not filtered
}

// When changes is false, the remaining fields are placeholders that the loop does not compare.
struct InputCase {
    int column;
    std::string text;
    bool asciiEdit;
    bool changes;
    uint8_t value;
    std::string hex, chr;
};

TEST(GridLayout, CellInputRules) {
    const InputCase cases[] = {
        {0, "a", true, false, 0, "", ""},        // one digit: nothing yet
        {0, "af", true, true, 0xAF, "AF", "?"},  // second digit: the byte
        {5, "41", true, true, 0x41, "41", "A"},
        {15, "g1", true, true, 0x00, "00", std::string(1, '\0')},  // not hex: 0
        {0,
         "\xC3\xA4"
         "1",
         true, true, 0x00, "00", std::string(1, '\0')},  // "ä1": 2 chars
        {0, "abc", true, false, 0, "", ""},
        {17, "AB", true, true, 0x41, "41", "A"},  // first character only
        {32, "z", true, true, 0x7A, "7A", "z"},
        {17, "\xC3\xA4", true, true, 0xC3, "C3", "?"},  // first byte of the UTF-8 form
        {17, "A", false, false, 0, "", ""},             // character input off
        {17, "", true, false, 0, "", ""},
        {16, "41", true, false, 0, "", ""},  // separator
    };
    // An accepted edit must refresh both cells, whichever was typed into: "z" in column 32 also
    // gives hex "7A".
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " text " + c.text);
        CellEdit e = cellTextEdited(c.column, c.text, c.asciiEdit);
        EXPECT_EQ(e.changesByte, c.changes);
        if (!c.changes) continue;
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.hexText, c.hex);
        EXPECT_EQ(e.charText, c.chr);
    }
}

}  // namespace
}  // namespace korvel::sector_editor

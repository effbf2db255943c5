/*
 * Checks the text dump of a sector and the reading of typed sector numbers, both as plain
 * functions on values.
 */
#include "sector_editor/sector_dump.h"

#include <gtest/gtest.h>

namespace korvel::sector_editor {
namespace {

TEST(SectorDump, SixteenBytesALineWithCharacters) {
    std::vector<uint8_t> bytes(128, 0);
    // 0xC1 without bit 7 is 0x41 and shows as "A"; 0x9B becomes 0x1B, a control code, and shows as
    // ".".
    const uint8_t start[] = {0x41, 0x9B, 0xC1, 0x1F, 0x7E, 0x7F, 0x20};
    std::copy(std::begin(start), std::end(start), bytes.begin());
    auto lines = sectorDumpLines(bytes);
    ASSERT_EQ(lines.size(), 8u);
    // Inverse video (bit 7) shows as the normal character, control codes as ".".
    EXPECT_EQ(lines[0], "00: 41 9B C1 1F 7E 7F 20 00 00 00 00 00 00 00 00 00  A.A.~. .........");
    EXPECT_EQ(lines[7].substr(0, 4), "70: ");
    EXPECT_EQ(sectorDumpLines(std::vector<uint8_t>(256)).size(), 16u);
    auto shortLine = sectorDumpLines(std::vector<uint8_t>(2, 0x30));
    // The 14 absent bytes are padded with three blanks each, which keeps the characters in their
    // column.
    EXPECT_EQ(shortLine[0], "00: 30 30" + std::string(14 * 3, ' ') + "  00");
}

TEST(SectorDump, SectorNumbersDecimalOrDollarHex) {
    // $2D0 is 2 * 256 + 13 * 16 = 720. Signs, blanks and overlong numbers are refused, but "0" is
    // accepted, so a result need not be an existing sector.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"720", 720},
        {"$2D0", 720},
        {"$2d0", 720},
        {"1", 1},
        {"$FFFF", 65535},
        {"0", 0},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"2D0", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"$12345", std::nullopt},
        {"123456", std::nullopt},
        {"0x10", std::nullopt},
        {" 5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseSectorNumber(text), expected) << text;
}

}  // namespace
}  // namespace korvel::sector_editor

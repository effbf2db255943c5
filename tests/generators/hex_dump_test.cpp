/*
 * Checks the hex dump at two levels. HEXZEILE is called alone with bytes and a cursor, which it
 * uses to format one line and count down LN. hexDumpBuffer then runs whole: it asks for a start
 * byte through the scripted dialogs, reads APUFFER up to I_MAX and writes a heading and lines to a
 * sink. Those tests therefore have to call load() and answer() before the generator.
 */
#include "viewers/hex_dump.h"

#include <gtest/gtest.h>

#include "generator_fixture.h"

namespace korvel::test {
namespace {

using viewers::DumpCursor;
using viewers::HEXZEILE;

TEST(HexDump, HeadingPutsAsciiAboveTheCharacterColumn) {
    EXPECT_EQ(viewers::HEX_HEADING.size(), 68u);
    EXPECT_EQ(viewers::HEX_HEADING.find("ASCII"), 63u);
    EXPECT_EQ(viewers::HEX_HEADING.substr(0, 18), "Byte#   Adr.  Code");
}

// The prefix takes 14 characters, the hex columns 16 * 3 = 48 and a space one more, so the
// characters start at column 63 even on a short line; three of them give 66.
TEST(HexDump, ShortLineKeepsTheHexColumnsWide) {
    const Bytes data{0x41, 0x42, 0x43};
    DumpCursor c{0, 0x2000, 3};
    const std::string line = HEXZEILE(data, c);
    EXPECT_EQ(line, "    0 - 2000: 41 42 43 " + std::string(13 * 3, ' ') + " ABC");
    EXPECT_EQ(line.size(), 66u);
    EXPECT_EQ(c.LN, 0);
    EXPECT_EQ(c.K, 0);  // K and AD are the caller's to move
    EXPECT_EQ(c.AD, 0x2000);
}

// The expected characters follow from dropping the top bit: C1 becomes 41, an A, and FC becomes
// 7C, a bar. 9B becomes 1B, which is not printable and shows as a dot, as does 00.
TEST(HexDump, FullLineIs79CharactersAndFiltersCharacters) {
    Bytes data(16, 0x20);
    data[0] = 0xC1;  // inverse A
    data[1] = 0x9B;  // ATASCII end of line
    data[2] = 0x7E;
    data[3] = 0xFC;  // inverse |
    data[4] = 0x00;
    DumpCursor c{0, 0xFFF8, 20};
    const std::string line = HEXZEILE(data, c);
    EXPECT_EQ(line.size(), 79u);
    EXPECT_EQ(line.substr(0, 29), "    0 - FFF8: C1 9B 7E FC 00 ");
    EXPECT_EQ(line.substr(63, 5), "A.~|.");
    // 20 bytes were asked for and 16 shown, so 4 remain for the next line.
    EXPECT_EQ(c.LN, 4);
}

TEST(HexDump, NeverReadsPastTheData) {
    const Bytes data{1, 2, 3, 4};
    DumpCursor c{2, 0x2002, 10};  // a segment header promising more than was read
    const std::string line = HEXZEILE(data, c);
    EXPECT_EQ(line, "    2 - 2002: 03 04 " + std::string(14 * 3, ' ') + " ..");
    // LN drops to 0 and not to 10 - 2 = 8, so a caller that loops on LN stops at the end of the
    // data.
    EXPECT_EQ(c.LN, 0);
}

class HexDumpGenerator : public GeneratorTest {};

// Of 40 bytes 24 remain after byte 16, giving a line of 16 and one of 8. Byte 32 holds 0x30 + 0x20
// = 0x50, a P.
TEST_F(HexDumpGenerator, DataFileFromByteNumberShowsTheRestInLinesOf16) {
    load(counting(40, 0x30));
    answer({"16"});
    viewers::hexDumpBuffer(ctx, sink);
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[1].substr(0, 14), "   16 - 0010: ");
    EXPECT_EQ(sink.lines[2].substr(0, 20), "   32 - 0020: 50 51 ");
    EXPECT_EQ(sink.lines[2].substr(63), "PQRSTUVW");
    EXPECT_FALSE(ctx.controls.shown);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, "Startadresse eingeben");
    EXPECT_EQ(dialogs.inputs[0].prompt, "Bitte Datenbyte-Nr. als \r\nals Startadresse eingeben.");
    EXPECT_EQ(dialogs.inputs[0].proposed, "0");
}

TEST_F(HexDumpGenerator, TwentyBytesGiveHeadingAndTwoLines) {
    load(counting(20, 0x41));
    answer({"0"});
    viewers::hexDumpBuffer(ctx, sink);
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[0], viewers::HEX_HEADING);
    EXPECT_EQ(sink.lines[2], "   16 - 0010: 51 52 53 54 " + std::string(12 * 3, ' ') + " QRST");
}

// Not even the heading may be written after a cancel.
TEST_F(HexDumpGenerator, CancelledInputShowsNothing) {
    load(counting(20));
    answer({std::nullopt});
    viewers::hexDumpBuffer(ctx, sink);
    EXPECT_TRUE(ub.F_ABBR);
    EXPECT_TRUE(sink.lines.empty());
}

// 200 bytes need 13 lines and a heading, but this sink takes only 4 lines.
TEST_F(HexDumpGenerator, FullTextAreaIsReportedOnceAndStops) {
    load(counting(200));
    answer({"0"});
    viewers::VectorSink small(4);
    viewers::hexDumpBuffer(ctx, small);
    EXPECT_EQ(small.lines.size(), 4u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(dialogs.messages[0].text.substr(0, 18), "Text ist zu lang !");
}

}  // namespace
}  // namespace korvel::test

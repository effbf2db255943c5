/*
 * Follows a typed start address from text to cursor to the segment controls. The two parsers are
 * tested alone, then STARTEINGABE, whose result depends on the file in APUFFER, on ub.TYP (1 for
 * the hex dump, 3 for the disassembly) and on ctx.BINFILE. Stepping and restarting work on what a
 * first listing left in ctx, so their tests run hexDumpBuffer or disassembleBuffer beforehand.
 * Answers are queued before the call that asks for them.
 */
#include "viewers/start_address.h"

#include <gtest/gtest.h>

#include "generator_fixture.h"
#include "viewers/disassembler.h"
#include "viewers/hex_dump.h"

namespace korvel::test {
namespace {

using viewers::DumpCursor;

// Digits after the fourth are ignored, while a character that is not a hex digit among the first
// four makes the result 0. Bad input therefore cannot be told from a typed 0.
TEST(StartAddressText, TakesFourHexDigitsAfterAnOptionalDollar) {
    const std::pair<const char*, uint16_t> cases[] = {
        {"$2010", 0x2010}, {"2010", 0x2010}, {"12345", 0x1234}, {"$123456", 0x1234},
        {"ffff", 0xFFFF},  {"", 0},          {"$", 0},          {"xyz", 0},
        {"20 1", 0},       {"a", 0x000A},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(viewers::parseStartAddress(text), value) << text;
}

// Spaces around the number and a plus sign are accepted, but any other character makes the whole
// text 0. A number too large for int32_t also gives 0 instead of wrapping.
TEST(StartAddressText, ByteNumberIsDecimalAndNeverNegative) {
    const std::pair<const char*, int32_t> cases[] = {
        {"16", 16}, {" 16 ", 16}, {"+7", 7},   {"-5", 0},          {"1x", 0},
        {"", 0},    {"$10", 0},   {"0x10", 0}, {"99999999999", 0}, {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(viewers::parseByteNumber(text), value) << text;
}

// A load file of five segments at 0x2000, 0x3000, ... each 0x20 bytes, plus run and init.
Bytes fiveSegments() {
    // A segment takes 4 + 32 = 36 bytes in the file, so the data starts at bytes 6, 42, 78, 114
    // and 150 and the file is 182 bytes long. The offsets expected further down rest on this.
    return loadFile({{0x2000, counting(0x20)},
                     {0x3000, counting(0x20)},
                     {0x4000, counting(0x20)},
                     {0x5000, counting(0x20)},
                     {0x6000, counting(0x20)}});
}

class StartInput : public GeneratorTest {
protected:
    // Runs one input from a fresh cursor. File, type, class and answer are all in place before
    // STARTEINGABE is called.
    DumpCursor start(const Bytes& file, const char* typed, int32_t TYP, bool binfile = true) {
        load(file);
        ub.TYP = TYP;
        ctx.BINFILE = binfile;
        answer({typed});
        DumpCursor c;
        viewers::STARTEINGABE(ctx, c);
        return c;
    }
};

TEST_F(StartInput, AddressInsideASegmentStartsThere) {
    const DumpCursor c = start(loadFile({{0x2000, counting(0x100)}}), "$2010", 1);
    // The data begins after FF FF and the four header bytes, and $2010 lies 16 bytes into it;
    // 0x100 - 16 = 240 bytes remain.
    EXPECT_EQ(c.K, 6 + 16);
    EXPECT_EQ(c.AD, 0x2010);
    EXPECT_EQ(c.LN, 240);
    EXPECT_EQ(ctx.controls.label(), "1");
    EXPECT_TRUE(ctx.controls.shown);
    EXPECT_FALSE(ctx.controls.upDownShown);  // one segment: nothing to step
    EXPECT_EQ(dialogs.inputs[0].prompt,
              "Bitte Startadresse in HEX eingeben.\r\n(siehe Segmentstruktur)");
}

// The typed address is dropped completely: the cursor gets the first segment's start and its full
// length.
TEST_F(StartInput, AddressOutsideEverySegmentShowsTheFirstFromItsStart) {
    const DumpCursor c = start(fiveSegments(), "FFFF", 1);
    EXPECT_EQ(c.AD, 0x2000);
    EXPECT_EQ(c.K, 6);
    EXPECT_EQ(c.LN, 0x20);
    EXPECT_EQ(ctx.controls.label(), "1");
}

TEST_F(StartInput, HexDumpOfSeveralSegmentsOffersTheUpDownControl) {
    const DumpCursor c = start(fiveSegments(), "4005", 1);
    EXPECT_EQ(c.AD, 0x4005);
    EXPECT_EQ(c.LN, 0x20 - 5);
    EXPECT_EQ(ctx.controls.label(), "3");
    EXPECT_TRUE(ctx.controls.upDownShown);
    EXPECT_EQ(ctx.controls.upDownMax, 5);
    EXPECT_EQ(ctx.controls.upDownPos, 3);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct DefaultStart {
    const char* name;
    std::vector<std::pair<uint16_t, Bytes>> segments;
    uint16_t AD;
    const char* label;
};

// Combines the input fixture with a parameter, so start() can be used in a table-driven test.
class DisassemblyDefault : public StartInput, public ::testing::WithParamInterface<DefaultStart> {};

// A typed 0 stands for the default start. Type 3 is the disassembly, which keeps the up/down
// control hidden even for the row with two ordinary segments.
TEST_P(DisassemblyDefault, ZeroStartsAtRunElseInitElseFirstSegment) {
    const DumpCursor c = start(loadFile(GetParam().segments), "0", 3);
    EXPECT_EQ(c.AD, GetParam().AD);
    EXPECT_EQ(ctx.controls.label(), GetParam().label);
    EXPECT_FALSE(ctx.controls.upDownShown);
}

// Vectors are stored low byte first: 04 20 is $2004, which lies inside the segment $2000-$200F.
INSTANTIATE_TEST_SUITE_P(
    StartAddress, DisassemblyDefault,
    ::testing::Values(
        DefaultStart{"run", {{0x2000, counting(16)}, {0x02E0, {0x04, 0x20}}}, 0x2004, "1 (RUN)"},
        DefaultStart{"init", {{0x2000, counting(16)}, {0x02E2, {0x08, 0x20}}}, 0x2008, "1 (INIT)"},
        DefaultStart{"runBeforeInit",
                     {{0x2000, counting(16)}, {0x02E0, {0x01, 0x20, 0x02, 0x20}}},
                     0x2001,
                     "1 (RUN)"},
        DefaultStart{"neither", {{0x2000, counting(16)}, {0x3000, counting(4)}}, 0x2000, "1"},
        // a run address outside every segment falls back to the first, keeping the suffix
        DefaultStart{
            "runNowhere", {{0x2000, counting(16)}, {0x02E0, {0x00, 0x90}}}, 0x2000, "1 (RUN)"},
        // a run segment of one byte holds no whole address
        DefaultStart{
            "runVectorIncomplete", {{0x2000, counting(16)}, {0x02E0, {0x04}}}, 0x2000, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The run address points into the second segment, so label 1 without a suffix shows that type 1
// took the first segment instead.
TEST_F(StartInput, RunAddressIsNotUsedByTheHexDump) {
    start(loadFile({{0x2000, counting(16)}, {0x3000, counting(16)}, {0x02E0, {0x00, 0x30}}}), "0",
          1);
    EXPECT_EQ(ctx.controls.label(), "1");
}

// The header promises 0x100 bytes but 0x40 are there. Starting at 0x10 leaves 0x30, counted from
// the data and not from the header.
TEST_F(StartInput, TruncatedSegmentStopsAtTheEndOfTheData) {
    Bytes file = loadFile({{0x2000, counting(0x100)}});
    file.resize(6 + 0x40);
    const DumpCursor c = start(file, "2010", 1);
    EXPECT_EQ(c.K, 6 + 0x10);
    EXPECT_EQ(c.LN, 0x30);
}

// The bytes start 01 02, so there is no FF FF and the input falls back to byte numbers: 40 - 16 =
// 24 remain.
TEST_F(StartInput, BinaryClassWithoutHeaderAsksForAByteNumber) {
    const DumpCursor c = start(counting(40, 1), "16", 1, true);
    EXPECT_EQ(dialogs.inputs[0].prompt, "Kein Standard-DOS-Segmentformat!");
    EXPECT_EQ(c.K, 16);
    EXPECT_EQ(c.LN, 24);
    EXPECT_FALSE(ctx.controls.shown);
}

// With BINFILE false the FF FF header has no effect. K and AD are both the byte number, and the
// dump runs through headers and data alike to the end of the file.
TEST_F(StartInput, LoadFileOfAnotherClassIsDumpedByByteNumber) {
    const DumpCursor c = start(fiveSegments(), "2", 1, false);
    EXPECT_EQ(c.K, 2);
    EXPECT_EQ(c.AD, 2);
    EXPECT_EQ(c.LN, static_cast<int32_t>(fiveSegments().size()) - 2);
}

TEST_F(StartInput, ByteNumberBoundsKeepTheDumpInsideTheData) {
    const std::pair<const char*, int32_t> cases[] = {{"50", 0}, {"40", 0}, {"39", 1}, {"-3", 40}};
    for (const auto& [typed, LN] : cases) {
        dialogs.inputs.clear();
        const DumpCursor c = start(counting(40), typed, 1, false);
        // A start at or past the end may leave LN at zero or below; both count as nothing to show.
        // -3 is read as 0 and so gives all 40 bytes.
        EXPECT_EQ(std::max(c.LN, 0), LN) << typed;
        EXPECT_GE(c.K, 0) << typed;
    }
}

// The only segment loads at address 0 and does not count as usable, so all 10 bytes are offered by
// number, header included.
TEST_F(StartInput, HeaderWithoutUsableSegmentAsksForAByteNumber) {
    const DumpCursor c = start({0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00, 1, 2, 3, 4}, "0", 1);
    EXPECT_EQ(dialogs.inputs[0].prompt, "Kein Standard-DOS-Segmentformat!");
    EXPECT_EQ(c.K, 0);
    EXPECT_EQ(c.LN, 10);
}

// start() takes only typed text, so the cancel is queued by hand here.
TEST_F(StartInput, CancelSetsTheFlagAndShowsNoControls) {
    load(fiveSegments());
    ctx.BINFILE = true;
    ub.TYP = 1;
    answer({std::nullopt});
    DumpCursor c;
    viewers::STARTEINGABE(ctx, c);
    EXPECT_TRUE(ub.F_ABBR);
    EXPECT_FALSE(ctx.controls.shown);
    EXPECT_EQ(c.LN, 0);
}

class Stepping : public StartInput {
protected:
    // Leaves segment 3 of 5 on show before each stepping test. The single answer is used up here,
    // so a test that restarts has to queue its own.
    void SetUp() override {
        load(fiveSegments());
        ctx.BINFILE = true;
        ub.TYP = 1;
        answer({"4000"});
        viewers::hexDumpBuffer(ctx, sink);
    }
    // Moves the up/down control; the new text, or nullopt when the shown text stays.
    std::optional<std::vector<std::string>> step(int32_t position) {
        // A fresh sink keeps the new text apart from the one SetUp wrote.
        viewers::VectorSink text;
        if (!viewers::SegmentUpDownClick(ctx, position, text)) return std::nullopt;
        return text.lines;
    }
};

// Segment 4 has its data at 6 + 3 * 36 = 114, and its 32 bytes fill two lines under the heading.
TEST_F(Stepping, UpFromSegmentThreeOfFiveShowsSegmentFour) {
    ASSERT_EQ(ctx.controls.label(), "3");
    const auto text = step(4);
    ASSERT_TRUE(text);
    EXPECT_EQ(ctx.controls.label(), "4");
    ASSERT_EQ(text->size(), 3u);
    EXPECT_EQ((*text)[0], viewers::HEX_HEADING);
    EXPECT_EQ((*text)[1].substr(0, 14), "  114 - 5000: ");
    EXPECT_EQ((*text)[2].substr(0, 14), "  130 - 5010: ");
    EXPECT_FALSE(step(4));  // the shown segment again
}

// A position past the last segment is refused, and the control and label stay at 5.
TEST_F(Stepping, UpAtTheLastSegmentChangesNothing) {
    ASSERT_TRUE(step(5));
    EXPECT_FALSE(step(6));
    EXPECT_EQ(ctx.controls.upDownPos, 5);
    EXPECT_EQ(ctx.controls.label(), "5");
}

// $3010 is 16 bytes into the data at 42, hence byte 58. The 16 bytes left in that segment make one
// line.
TEST_F(Stepping, NewStartAddressRestartsInItsSegment) {
    answer({"$3010"});
    viewers::VectorSink text;
    ASSERT_TRUE(viewers::restartFromBuffer(ctx, text));
    EXPECT_EQ(ctx.controls.label(), "2");
    EXPECT_EQ(ctx.controls.upDownPos, 2);
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_EQ(text.lines[1].substr(0, 14), "   58 - 3010: ");
}

// A cancel returns false and leaves the label as it was, so the caller can keep the old text on
// screen.
TEST_F(Stepping, CancelledNewStartAddressKeepsTheText) {
    answer({std::nullopt});
    viewers::VectorSink text;
    EXPECT_FALSE(viewers::restartFromBuffer(ctx, text));
    EXPECT_TRUE(ub.F_ABBR);
    EXPECT_EQ(ctx.controls.label(), "3");
}

TEST_F(StartInput, NewStartAddressOfADisassemblyIgnoresTheRunAddress) {
    load(loadFile({{0x2000, {0xEA, 0x60}}, {0x02E0, {0x01, 0x20}}}));
    ctx.BINFILE = true;
    ub.TYP = 3;
    // The first answer goes to the disassembly, the second to the restart. The same 0 means the
    // run address $2001 the first time, which lists only the RTS, and the segment's start $2000
    // the second time, which lists the NOP as well.
    answer({"0", "0"});
    viewers::disassembleBuffer(ctx, sink);
    EXPECT_EQ(ctx.controls.label(), "1 (RUN)");
    ASSERT_EQ(sink.lines.size(), 2u);
    viewers::VectorSink text;
    ASSERT_TRUE(viewers::restartFromBuffer(ctx, text));
    EXPECT_EQ(ctx.controls.label(), "1");
    ASSERT_EQ(text.lines.size(), 3u);
    EXPECT_EQ(text.lines[0], viewers::ASM_HEADING);
    EXPECT_EQ(text.lines[1], "    6 - 2000:   EA        NOP ");
    EXPECT_EQ(text.lines[2], "    7 - 2001:   60        RTS ");
}

// No listing has run, so there are no controls to act on: both calls return false, and the restart
// does so without opening an input box.
TEST_F(StartInput, NoControlsNoRestartNoStepping) {
    load(counting(40));
    viewers::VectorSink text;
    EXPECT_FALSE(viewers::restartFromBuffer(ctx, text));
    EXPECT_FALSE(viewers::SegmentUpDownClick(ctx, 2, text));
    EXPECT_TRUE(dialogs.inputs.empty());
}

}  // namespace
}  // namespace korvel::test

/*
 * Builds tokenized ATARI BASIC programs byte by byte, lists them and compares the text and the
 * message boxes. line() makes one program line, program() sets the header, tables and lines
 * together with matching pointers, and list() loads the result into the fixture and returns what
 * the sink received. Intact programs must list without a message; damaged ones keep the text up to
 * the damage, and the cases say whether an error box is due. The last tests check the number
 * conversion, character mapping and token tables without a program.
 */
#include "viewers/basic_listing.h"

#include <gtest/gtest.h>

#include "generator_fixture.h"
#include "viewers/basic_number.h"
#include "viewers/basic_tokens.h"

namespace korvel::test {
namespace {

// One tokenized line: line number, line length, first statement's offset, then `body` (the
// statement token onward).
Bytes line(uint16_t number, const Bytes& body) {
    // The length counts the 4 header bytes too and is a single byte, so a body may have at most
    // 251 bytes. line(10, {0x15, 0x16}) gives 0A 00 06 06 15 16. The offset byte equals the
    // length, as for a line with one statement.
    const auto length = static_cast<uint8_t>(4 + body.size());
    Bytes out{static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8), length,
              length};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A SAVEd program: header words, variable name table (bit 7 ends a name, 0 ends the table),
// value table, the lines and the direct-mode end line.
Bytes program(const std::vector<std::string>& names, const std::vector<Bytes>& lines,
              bool endLine = true) {
    Bytes vnt;
    for (const std::string& n : names) {
        for (char c : n) vnt.push_back(static_cast<uint8_t>(c));
        // The end mark goes on the last character, so each name needs at least one.
        vnt.back() |= 0x80;
    }
    // The pointers are memory addresses counted from the name table, which follows the 14 header
    // bytes in the file. With the single name A, VNTE is 0x1001, the values start at 0x1002 and
    // STMTAB is 0x100A after 8 bytes for one variable.
    const uint16_t VNT = 0x1000;
    const auto VNTE = static_cast<uint16_t>(VNT + vnt.size());
    const auto STMTAB = static_cast<uint16_t>(VNTE + 1 + 8 * names.size());
    std::size_t code = 0;
    for (const Bytes& l : lines) code += l.size();
    const auto STMCUR = static_cast<uint16_t>(STMTAB + code);
    Bytes out;
    // Seven words, low byte first. STMCUR points behind the program lines, where the direct-mode
    // line goes.
    for (uint16_t w : {uint16_t{0}, VNT, VNTE, uint16_t(VNTE + 1), STMTAB, STMCUR, uint16_t(0)})
        out.insert(out.end(), {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)});
    out.insert(out.end(), vnt.begin(), vnt.end());
    out.push_back(0);
    // The values are left at zero; the listing needs only the names, but the table must take up
    // its room for STMTAB to be right.
    out.insert(out.end(), 8 * names.size(), 0);
    for (const Bytes& l : lines) out.insert(out.end(), l.begin(), l.end());
    if (endLine) {
        // Line number 32768 ends the listing and is not printed itself.
        const Bytes end = line(32768, {0x19, 0x16});  // SAVE in direct mode
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

// Token 0x0E announces a number of six bytes: an exponent to base 100 with 0x40 for zero, then two
// decimal digits per byte. So 0x40 0x10 is 10, and 0x41 0x01 is 1 * 100.
const Bytes ONE{0x0E, 0x40, 0x01, 0, 0, 0, 0};
const Bytes TEN{0x0E, 0x40, 0x10, 0, 0, 0, 0};
const Bytes HUNDRED{0x0E, 0x41, 0x01, 0, 0, 0, 0};

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class BasicListing : public GeneratorTest {
protected:
    std::vector<std::string> list(const Bytes& file) {
        load(file);
        viewers::basicListBuffer(ctx, sink);
        return sink.lines;
    }
};

TEST_F(BasicListing, ListsAProgramBuiltByteByByte) {
    const std::vector<std::string> names{"A", "B$", "C(", "I", "ABCDEFGHIJ"};
    const std::vector<Bytes> lines{
        line(10, {0x20, 0x0F, 0x05, 'H', 'E', 'L', 'L', 'O', 0x16}),
        line(20, cat({{0x36, 0x80, 0x2D}, ONE, {0x16}})),
        line(30, cat({{0x14, 0x81, 0x3B}, TEN, {0x2C, 0x12, 0x82, 0x39}, ONE, {0x2C, 0x16}})),
        line(40, cat({{0x07, 0x80, 0x1B}, HUNDRED, {0x16}})),
        line(50,
             {0x07, 0x80, 0x1B, 0x0C, 0x20, 0x0F, 0x01, 'X', 0x14, 0x14, 0x00, 'H', 0x81, 0x9B}),
        line(60, cat({{0x0A}, TEN, {0x16}})),
        line(70, {0x01, '1', ',', '2', ',', '3', 0x9B}),
        line(80, cat({{0x20}, ONE, {0x14, 0x14, 0x01, '4', ',', '5', 0x9B}})),
        line(90, {0x27, 0x16}),
        line(100, cat({{0x08, 0x83, 0x2D}, ONE, {0x19}, TEN, {0x1A}, ONE, {0x16}})),
        line(110, {0x20, 0x0F, 0x03, '<', 0x00, 0xC1, 0x16}),
        line(120, {0x00, 'A', 0x00, '<', 0x9B}),
        line(130, cat({{0x36, 0x84, 0x2D}, {0x0E, 0, 0, 0, 0, 0, 0}, {0x16}})),
        line(140, {0x07, 0x80, 0x1B, 0x0C, 0x00, 'O', 'K', 0x9B}),
        line(150, {0x20, 0x80, 0x24, 0x3D, 0x37, 0x80, 0x2C, 0x16}),
    };
    const std::vector<std::string> expected{
        "10 PRINT \"HELLO\"",
        "20 A=1",
        "30 DIM B$(10),C(1)",
        "40 IF A THEN 100",
        "50 IF A THEN PRINT \"X\":REM H\xC3\xBC",
        "60 GOTO 10",
        "70 DATA 1,2,3",
        "80 PRINT 1:DATA 4,5",
        "90 POP",
        "100 FOR I=1 TO 10 STEP 1",
        "110 PRINT \"\x11\x07"
        "A\"",
        "120 REM A\x07\x11",
        "130 ABCDEFGH=0",
        "140 IF A THEN REM OK",
        "150 PRINT A*STR$(A)",
    };
    EXPECT_EQ(list(program(names, lines)), expected);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BasicListing, ThenWithALargeNumberIsReadAsAStatement) {
    // exponent 0x43 (10^6 and up) is no line number: the offset byte is skipped and the byte
    // after it read as the statement token
    const auto text = list(program({"A"}, {line(10, {0x07, 0x80, 0x1B, 0x0E, 0x20, 0x16})}));
    // The 0x0E after THEN has the value of the number token but serves as an offset here; the 0x20
    // behind it is the PRINT statement.
    EXPECT_EQ(text, std::vector<std::string>{"10 IF A THEN PRINT "});
}

// lines is the text that must have come out before the listing ended; message tells whether the
// error box is expected as well.
struct DamagedCase {
    const char* name;
    Bytes file;
    std::vector<std::string> lines;
    bool message;
};

class DamagedBasic : public BasicListing, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedBasic, EndsOrStopsCleanly) {
    EXPECT_EQ(list(GetParam().file), GetParam().lines);
    // Has to be an ASSERT, because messages[0] is read next.
    ASSERT_EQ(dialogs.messages.size(), GetParam().message ? 1u : 0u);
    if (GetParam().message) {
        EXPECT_EQ(dialogs.messages[0].text.substr(0, 17), "Kein ATARI-Basic!");
        EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Error);
    }
}

const Bytes GOOD = line(10, {0x15, 0x16});  // END

INSTANTIATE_TEST_SUITE_P(
    BasicListing, DamagedBasic,
    ::testing::Values(
        DamagedCase{"unknownFirstStatement",
                    program({}, {GOOD, line(20, {0x40, 0x16}), GOOD}), {"10 END ", "20 ???"},
                    true},
        DamagedCase{"unknownAfterColon",
                    program({}, {line(20, {0x15, 0x14, 0x09, 0x50, 0x16}), GOOD}),
                    {"20 END :???"}, true},
        DamagedCase{"unknownOperatorByte", program({}, {line(20, {0x20, 0x05, 0x16}), GOOD}),
                    {"20 PRINT ???"}, true},
        DamagedCase{"operatorAbove54", program({}, {line(20, {0x20, 0x60, 0x16}), GOOD}),
                    {"20 PRINT ???"}, true},
        DamagedCase{"lineShorterThan6", program({}, {GOOD, {0x14, 0x00, 0x00, 0x00, 0x15}}),
                    {"10 END ", "20 ???"}, true},
        DamagedCase{"noEndMarker", program({}, {GOOD, GOOD}, false), {"10 END ", "10 END "},
                    false},
        DamagedCase{"lineReachesPastTheData",
                    [] {
                        // The string announces 5 characters but only A and B follow. With no end
                        // line behind it the data ends there, and the two characters are still
                        // listed.
                        Bytes f = program({}, {GOOD, line(20, {0x20, 0x0F, 0x05, 'A', 'B'})}, false);
                        f[f.size() - 6] = 40;  // the length claims more than the file holds
                        return f;
                    }(),
                    {"10 END ", "20 PRINT \"AB\""}, false},
        DamagedCase{"numberCutByTheDataEnd",
                    [] {
                        Bytes f = program({"A"}, {line(20, {0x36, 0x80, 0x2D, 0x0E, 0x40, 0x01,
                                                            0x00, 0x00, 0x00, 0x00, 0x16})},
                                          false);
                        // The six bytes removed are the five digit bytes and the end of line. The
                        // incomplete number is left out whole, so the text stops after the equals
                        // sign.
                        f.resize(f.size() - 6);  // the file ends after the exponent byte
                        return f;
                    }(),
                    {"20 A="}, false},
        DamagedCase{"lineWithoutEndOfLine", program({}, {line(20, {0x20, 0x12}), GOOD}),
                    {"20 PRINT ,", "10 END "}, false},
        DamagedCase{"unnamedVariable", program({"A"}, {line(20, {0x20, 0x80, 0x12, 0x90, 0x16})}),
                    {"20 PRINT A,"}, false},
        DamagedCase{"headerOnly", Bytes{0, 0, 0, 0x10}, {}, true},
        DamagedCase{"empty", Bytes{}, {}, true},
        DamagedCase{"firstLineBeforeTheFile",  // STMTAB below VNT
                    {0, 0, 0, 0x10, 0, 0x10, 0, 0x10, 0, 0x0F, 0, 0x10, 0, 0, 0x15, 0x16},
                    {},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasicListing, MoreThan128NamesKeepTheFirst128) {
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'V');
        names.push_back(name);
    }
    // Variable tokens run from 0x80 to 0xFF, so 0xFF is number 127, the last one a single byte can
    // name.
    const auto text = list(program(names, {line(10, {0x20, 0xFF, 0x16})}));
    EXPECT_EQ(text, std::vector<std::string>{"10 PRINT V127"});
}

TEST_F(BasicListing, FullTextAreaIsReportedOnce) {
    const auto text = [&] {
        load(program({}, {GOOD, GOOD, GOOD}));
        // Room for two of the three lines: the third is dropped, and one warning stands for the
        // whole listing.
        viewers::VectorSink small(2);
        viewers::basicListBuffer(ctx, small);
        return small.lines;
    }();
    EXPECT_EQ(text.size(), 2u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
}

TEST(BasicNumbers, BcdToText) {
    // The point comes after the first digit byte and moves two places per exponent step: 0x41 01
    // 23 45 is 1.2345 * 100 = 123.45. Bit 7 of the exponent byte is the sign. The E form starts at
    // exponent 0x45, so 1234567890 is still written out, and below 0.01 at 0x3E.
    const std::pair<std::array<uint8_t, 6>, const char*> cases[] = {
        {{0x40, 0x01, 0, 0, 0, 0}, "1"},
        {{0x40, 0x10, 0, 0, 0, 0}, "10"},
        {{0x41, 0x01, 0x23, 0x45, 0, 0}, "123.45"},
        {{0x3F, 0x50, 0, 0, 0, 0}, "0.5"},
        {{0x44, 0x01, 0, 0, 0, 0}, "100000000"},
        {{0x44, 0x12, 0x34, 0x56, 0x78, 0x90}, "1234567890"},
        {{0x45, 0x10, 0, 0, 0, 0}, "1E+11"},
        {{0x45, 0x01, 0, 0, 0, 0}, "1E+10"},
        {{0x45, 0x12, 0x50, 0, 0, 0}, "1.25E+11"},
        {{0x3E, 0x10, 0, 0, 0, 0}, "1E-3"},
        {{0x3E, 0x01, 0, 0, 0, 0}, "1E-4"},
        {{0x40, 0, 0, 0, 0, 0}, "0"},
        {{0x40, 0x03, 0x14, 0x15, 0x92, 0x65}, "3.14159265"},
        {{0x3F, 0x01, 0, 0, 0, 0}, "0.01"},
        {{0xC0, 0x02, 0, 0, 0, 0}, "-2"},
    };
    for (const auto& [bcd, text] : cases) EXPECT_EQ(viewers::BCDTOSTRING(bcd), text) << text;
}

TEST(BasicTokens, AtasciiMapping) {
    // Inverse characters, with bit 7 set, map like their normal ones: 0x80 as 0x00, 0xC1 as 0x41,
    // 0xBC as '<'.
    const std::pair<uint8_t, uint8_t> cases[] = {
        {0x00, 7}, {0x80, 7},   {0x41, 0x41}, {0xC1, 0x41}, {'<', 0x11}, {0xBC, 0x11},
        {0x7B, 8}, {0x7C, 124}, {0x7E, 0x11}, {0x7F, 62},   {0x1F, 26},  {0x7A, 0x7A},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(viewers::ATASCII(in), out) << int(in);
}

TEST(BasicTokens, TablesEndWhereTheTokensEnd) {
    // Statement tokens are direct indexes, so one entry missing would shift all later words. Entry
    // 54 (0x36) is the assignment without LET, which prints no word.
    EXPECT_EQ(viewers::TOKENLST[39], "POP");
    EXPECT_EQ(viewers::TOKENLST[54], "");
    EXPECT_EQ(viewers::TOKENLST[55], "ERROR - ");
    EXPECT_EQ(viewers::OPERANDLIST[0x12], ",");
    EXPECT_EQ(viewers::OPERANDLIST[0x1B], " THEN ");
    EXPECT_EQ(viewers::OPERANDLIST[0x3D], "STR$");
    EXPECT_EQ(viewers::OPERANDLIST[0x54], "STRIG");
}

}  // namespace
}  // namespace korvel::test

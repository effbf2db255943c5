// Turbo-BASIC XL listings: every statement, operator and function of its tables in a program
// written as text and tokenized by the test tokenizer, a few lines built byte by byte, the
// Atari listing's stop at the first Turbo token, and the choice of dialect.
#include <gtest/gtest.h>

#include "generator_fixture.h"
#include "support/basic_tokenizer.h"
#include "viewers/basic_listing.h"

namespace korvel::test {
namespace {

using viewers::BasicDialect;

// Every Turbo statement, operator and function; RND, EXEC and GO# as operators are listed
// like Atari BASIC's RND and the statements of the same name (see the byte-built lines).
const std::vector<std::string> TURBO_PROGRAM = {
    "10 DPOKE 1536,255",
    "20 MOVE 1536,1792,16",
    "30 -MOVE 1536,1792,16",
    "40 *F +",
    "50 REPEAT",
    "60 UNTIL A=1",
    "70 WHILE A<10",
    "80 WEND",
    "90 IF A=1",
    "100 ELSE",
    "110 ENDIF",
    "120 BPUT #1,1536,16",
    "130 BGET #1,1536,16",
    "140 FILLTO 10,10",
    "150 DO",
    "160 LOOP",
    "170 EXIT",
    "180 DIR \"D:*.*\"",
    "190 LOCK \"D:X\"",
    "200 UNLOCK \"D:X\"",
    "210 RENAME \"D:X,Y\"",
    "220 DELETE \"D:Y\"",
    "230 PAUSE 50",
    "240 TIME$=\"120000\"",
    "250 PROC SHOW",
    "260 EXEC SHOW",
    "270 ENDPROC",
    "280 FCOLOR 2",
    "290 *L -",
    "300 ------",
    "310 RENUM 10,10,10",
    "320 DEL 10,20",
    "330 DUMP ",
    "340 TRACE +",
    "350 TEXT 0,0,B$",
    "360 BLOAD \"D:PIC\"",
    "370 BRUN \"D:PROG\"",
    "380 GO# LOOP1",
    "390 #LOOP1",
    "400 *B +",
    "410 PAINT 10,10",
    "420 CLS ",
    "430 DSOUND 0,100,10,8",
    "440 CIRCLE 80,40,20",
    "450 %PUT #1,A",
    "460 %GET #1,A",
    "500 A=DPEEK(1536)",
    "510 A=B&C",
    "520 A=B!C",
    "530 A=INSTR(B$,\"X\")",
    "540 B$=INKEY$",
    "550 A=B EXOR C",
    "560 B$=HEX$(A)",
    "570 A=DEC(\"FF\")",
    "580 A=B DIV C",
    "590 A=FRAC(B)",
    "600 B$=TIME$",
    "610 A=TIME",
    "620 A=B MOD C",
    "630 A=RAND(10)",
    "640 A=TRUNC(B)",
    "650 A=%0+%1+%2+%3",
    "660 A=UINSTR(B$,\"X\")",
    "670 A=ERR",
    "680 A=ERL",
    "690 POKE $D01A,$000F",
    "700 IF A THEN PAUSE 1:ELSE:ENDIF",
};

class TurboBasic : public GeneratorTest {
protected:
    std::vector<std::string> list(const Bytes& file, BasicDialect dialect) {
        load(file);
        viewers::basicListBuffer(ctx, sink, dialect);
        return sink.lines;
    }
};

TEST_F(TurboBasic, ListsEveryTokenOfItsTables) {
    const std::vector<std::string> listed = list(tokenizeBasic(TURBO_PROGRAM), BasicDialect::Turbo);
    ASSERT_EQ(listed.size(), TURBO_PROGRAM.size());
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i], TURBO_PROGRAM[i]);
    EXPECT_TRUE(dialogs.messages.empty());
}

// One tokenized line: number, length, first statement's offset, then the tokens (offset bytes
// after ":" are not read by the listing).
Bytes line(uint16_t number, const Bytes& body) {
    const auto length = static_cast<uint8_t>(4 + body.size());
    Bytes out{static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), length, length};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST_F(TurboBasic, ByteBuiltLinesGiveTheTokenValues) {
    Bytes code;
    for (const Bytes& l : {
             line(10, {0x4F, 0x80, 0x14, 0, 0x61, 0x14, 0, 0x64, 0x16}),  // PROC, DSOUND, %GET
             line(20, {0x36, 0x80, 0x2D, 0x55, 0x3A, 0x0E, 0x40, 0x01, 0, 0, 0, 0, 0x2C, 0x5A, 0x63,
                       0x61, 0x6D, 0x16}),              // DPEEK EXOR RND MOD ERL
             line(30, {0x1E, 0x80, 0x62, 0x80, 0x16}),  // ON .. EXEC
             line(40, {0x1E, 0x80, 0x6A, 0x80, 0x16}),  // ON .. GO#
             line(50, {0x36, 0x80, 0x2D, 0x0D, 0x42, 0x05, 0x32, 0x74, 0, 0, 0x16}),  // $D01A
         })
        code.insert(code.end(), l.begin(), l.end());
    const std::size_t end = code.size();
    for (uint8_t b : line(32768, {0x15, 0x16})) code.push_back(b);
    EXPECT_EQ(list(savedProgram({"X"}, code, end), BasicDialect::Turbo),
              (std::vector<std::string>{"10 PROC X:DSOUND :%GET ", "20 X=DPEEK(1) EXOR RND MOD ERL",
                                        "30 ON XEXEC X", "40 ON XGO# X", "50 X=$D01A"}));
}

TEST_F(TurboBasic, AtariBasicStopsAtTheFirstTurboStatement) {
    EXPECT_EQ(
        list(tokenizeBasic({"10 PRINT 1", "20 DPOKE 1,2", "30 PRINT 2"}), BasicDialect::Atari),
        (std::vector<std::string>{"10 PRINT 1", "20 ???"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Kein ATARI-Basic!\n\rUnbekanntes Statement in Zeile 20");
}

TEST_F(TurboBasic, DialectFollowsTheTokensTheProgramUses) {
    struct Case {
        std::vector<std::string> lines;
        BasicDialect dialect;
    };
    const Case cases[] = {
        {{"10 PRINT \"HI\"", "20 GOTO 10"}, BasicDialect::Atari},
        {{"10 PRINT 1", "20 A=B MOD 2"}, BasicDialect::Turbo},  // an operator alone
        {{"10 POKE $D01A,0"}, BasicDialect::Turbo},             // a hex constant alone
        {{"10 PRINT 1:PAUSE 1"}, BasicDialect::Turbo},          // after ":"
        {{"10 REM DPOKE"}, BasicDialect::Atari},                // text, no token
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        EXPECT_EQ(viewers::detectBasicDialect(tokenizeBasic(c.lines)), c.dialect);
    }
    EXPECT_EQ(viewers::detectBasicDialect(counting(300)), BasicDialect::Atari);
}

}  // namespace
}  // namespace korvel::test

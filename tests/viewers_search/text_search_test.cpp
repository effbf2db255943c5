/*
 * Checks the viewers' text search: single finds through FINDINMEMO, the joining of lines with CR
 * LF, and repeated finds through SearchState, which remembers the last search text and position
 * between calls. Finds are reported twice, as a byte position in the text and as a selection in
 * characters.
 */
#include "viewers/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::viewers {
namespace {

struct FindCase {
    const char* name;
    std::string text;  // CR LF text as the window joins it
    std::string search;
    int32_t start;
    // P counts bytes from 1, with 0 for no match; selStart counts characters from 0, with CR LF as
    // one. In "ab\r\ncd\r\nef" the e is byte 9, but 2 + 1 + 2 + 1 = 6 characters precede it.
    int32_t P, selStart, selLength;
};

class FindInMemo : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindInMemo, FindsAndSelects) {
    const FindCase& c = GetParam();
    const FoundText f = FINDINMEMO(c.text, c.search, c.start);
    EXPECT_EQ(f.P, c.P);
    // Without a match the selection is left unchecked.
    if (c.P == 0) return;
    EXPECT_EQ(f.selStart, c.selStart);
    EXPECT_EQ(f.selLength, c.selLength);
}

// "\xC3\xA4" is ä, "\xC3\x84" is Ä, "\xE2\x94\x80" the box line of code page 437.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindInMemo,
    ::testing::Values(FindCase{"lowerFindsUpper", "THE ATARI 800", "atari", 1, 5, 4, 5},
                      FindCase{"lowerFindsMixed", "an Atari", "atari", 1, 4, 3, 5},
                      FindCase{"upperFindsLower", "an atari", "ATARI", 1, 4, 3, 5},
                      FindCase{"umlautNotFolded", "\xC3\x84RGER", "\xC3\xA4", 1, 0, 0, 0},
                      FindCase{"umlautExact", "\xC3\xA4rger", "\xC3\xA4r", 1, 1, 0, 2},
                      FindCase{"bytesVersusCharacters", "\xC3\xBC\xC3\xBC x", "X", 1, 6, 3, 1},
                      FindCase{"threeByteCharacter",
                               "\xE2\x94\x80"
                               "ab",
                               "B", 1, 5, 2, 1},
                      FindCase{"crLfIsOneBreak", "ab\r\ncd\r\nef", "e", 1, 9, 6, 1},
                      FindCase{"startSkipsEarlierMatch", "xa xa", "xa", 2, 4, 3, 2},
                      FindCase{"startAtMatch", "xa xa", "xa", 4, 4, 3, 2},
                      FindCase{"startBeyondText", "xa", "xa", 3, 0, 0, 0},
                      FindCase{"startBelowOne", "xa", "xa", -5, 1, 0, 2},
                      FindCase{"emptySearch", "xa", "", 1, 0, 0, 0},
                      FindCase{"searchLongerThanText", "ab", "abc", 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinWithCrLf, ReplacesEveryLineFeed) {
    // Breaks go only between lines; none is added at the end.
    EXPECT_EQ(joinWithCrLf("a\n\nb"), "a\r\n\r\nb");
    EXPECT_EQ(joinWithCrLf(""), "");
}

// Three occurrences of ATARI at byte positions 1, 9 and 17.
const std::string THREE = "ATARI..\r\nAtari..\r\natari";

TEST(Suchen2, ContinuesThenReportsOnceThenWrapsToTheFirst) {
    SearchState s;
    s.SUCHTEXT = "atari";
    // Seven characters plus CR LF make nine bytes a line, so the matches lie at 1, 10 and 19. Each
    // call starts one past the last find.
    EXPECT_EQ(s.Suchen2(THREE).P, 1);
    EXPECT_EQ(s.Suchen2(THREE).P, 10);
    EXPECT_EQ(s.Suchen2(THREE).P, 19);
    EXPECT_EQ(s.Suchen2(THREE).P, 0);
    // The miss resets the position to 0, which is why the next call finds the first match again.
    EXPECT_EQ(s.SUCHSTART, 0);
    EXPECT_EQ(s.Suchen2(THREE).P, 1);
}

TEST(Suchen2, NewSearchTextStartsAtTheBeginning) {
    SearchState s;
    s.SUCHTEXT = "atari";
    s.Suchen2(THREE);
    s.Suchen2(THREE);
    // A search text that differs from SUCHSTR drops the old position; continuing after 10 would
    // have given 19.
    s.SUCHTEXT = "ata";
    EXPECT_EQ(s.Suchen2(THREE).P, 1);
    EXPECT_EQ(s.SUCHSTR, "ata");
}

TEST(Suchen2, SameTextContinuesAfterTheOldPositionInAnotherText) {
    SearchState s;
    s.SUCHTEXT = "atari";
    s.Suchen2(THREE);
    s.Suchen2(THREE);  // SUCHSTART 10
    // The matches here are at 1, 7 and 13. The search goes on from byte 11, so the first two are
    // passed over.
    EXPECT_EQ(s.Suchen2("atari atari atari").P, 13);
}

}  // namespace
}  // namespace korvel::viewers

/*
 * Checks how lines are spread over printed pages, the page texts in both languages, and tab
 * expansion. The layout tests compare the line count of each page as well as row positions, which
 * grow by ten units per point of font size.
 */
#include "viewers/print_layout.h"

#include <gtest/gtest.h>

namespace korvel::viewers {
namespace {

struct PagingCase {
    int32_t lines, fontSize;
    bool title;
    std::vector<std::size_t> linesPerPage;
};

TEST(LayoutPages, LinesPerPageFollowTheFontSize) {
    // No lines at all still give one page, an empty one. At 2000 pt the three lines must still all
    // be placed, two and one.
    const PagingCase cases[] = {
        {62, 10, true, {62}},       {63, 10, true, {62, 1}},  {62, 10, false, {62}},
        {104, 12, false, {52, 52}}, {78, 8, true, {77, 1}},   {1, 10, true, {1}},
        {0, 10, true, {0}},         {3, 2000, false, {2, 1}},
    };
    for (const PagingCase& c : cases) {
        const auto pages = layoutPages(c.lines, c.fontSize, c.title);
        std::vector<std::size_t> counts;
        for (const auto& p : pages) counts.push_back(p.lines.size());
        EXPECT_EQ(counts, c.linesPerPage) << c.lines << " lines, " << c.fontSize << " pt";
    }
}

TEST(LayoutPages, PositionsAndNumbersOnEachPage) {
    const auto pages = layoutPages(63, 10, true);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].number, 1);
    EXPECT_EQ(pages[1].number, 2);
    // Title space 20 * 10 below the header line, then 100 units a row.
    EXPECT_EQ(pages[0].lines[0].y, 300);
    EXPECT_EQ(pages[0].lines[61].y, 300 + 61 * 100);
    // Line indexes start at 0 and run on across pages, so the 63rd line is 62, while y starts
    // again at the top.
    EXPECT_EQ(pages[1].lines[0].line, 62);
    EXPECT_EQ(pages[1].lines[0].y, 300);
    EXPECT_EQ(layoutPages(2, 12, false)[0].lines[1].y, 100 + 120);
}

TEST(PrintTexts, TitleAndPageLabelInBothLanguages) {
    lang::Sprache sprache;
    EXPECT_EQ(printTitle("GAME.BAS - als Basic-Listing"), "< GAME.BAS - als Basic-Listing >");
    EXPECT_EQ(pageLabel(sprache, 2), "Seite: 2");
    sprache.SPX = 2;
    EXPECT_EQ(pageLabel(sprache, 12), "page: 12");
}

TEST(ExpandTabs, CountsCharactersNotBytes) {
    EXPECT_EQ(expandTabs("\tA"), "        A");
    // Only column 8 is a tab stop: after nine characters the tab becomes one space instead of
    // running on to column 16.
    EXPECT_EQ(expandTabs("ABCDEFGHI\tJ"), "ABCDEFGHI J");
    EXPECT_EQ(expandTabs("AB\tC"), "AB      C");
    // ä is two bytes but one character: the tab at position 2 still gives 7 spaces.
    EXPECT_EQ(expandTabs("\xC3\xA4\tC"), "\xC3\xA4       C");
    EXPECT_EQ(expandTabs("no tabs"), "no tabs");
}

}  // namespace
}  // namespace korvel::viewers

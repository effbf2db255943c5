/*
 * Exercises the text table: SPRACHEWAEHLEN turns the code in SPRACHE into the column SPX, and tx
 * and H_TAB read their texts from that column.
 */
#include "lang/sprache.h"

#include <gtest/gtest.h>

using namespace korvel::lang;

TEST(Sprache, CodeSelectsColumnAndUnknownCodesKeepIt) {
    Sprache s;
    s.SPRACHE = "en";
    s.SPRACHEWAEHLEN();
    EXPECT_EQ(s.SPX, 2);
    EXPECT_EQ(s.tx(H_MENU_ROWS, 1), "File");
    // No column belongs to "fr", so the 2 set by "en" has to survive the call.
    s.SPRACHE = "fr";
    s.SPRACHEWAEHLEN();
    EXPECT_EQ(s.SPX, 2);
    s.SPRACHE = "de";
    s.SPRACHEWAEHLEN();
    EXPECT_EQ(s.tx(H_MENU_ROWS, 1), "Datei");
}

TEST(Sprache, TextsAreExactlyAsListed) {
    Sprache de, en;
    // Setting SPX directly skips the code lookup; de stays on the default column, which is German.
    en.SPX = 2;
    EXPECT_EQ(de.tx(H_MENU_ROWS, 15), "Color-Zecichensatz");
    EXPECT_EQ(en.tx(H_HINT_ROWS, 16), "Chose sort");
    EXPECT_EQ(de.tx(H_STA_ROWS, 4), "Binärfile");
    EXPECT_EQ(en.tx(ERRMSG_ROWS, 2), "unknown size");
    for (int row = 4; row <= 10; ++row) {
        EXPECT_EQ(de.tx(ERRMSG_ROWS, row), "");
        EXPECT_EQ(en.tx(ERRMSG_ROWS, row), "");
    }
    EXPECT_EQ(de.tx(H_MSG_ROWS, 0), "");
    EXPECT_EQ(de.tx(H_MSG_ROWS, 8), "");
}

TEST(Sprache, SortTabsFollowTheLanguage) {
    Sprache s;
    EXPECT_EQ(s.H_TAB()[2], "Erweiterung");
    s.SPX = 2;
    EXPECT_EQ(s.H_TAB()[0], "unsort");
    EXPECT_EQ(SPRACHLISTE[1], "English");
    EXPECT_EQ(SPRACHCODE(1), "en");
}

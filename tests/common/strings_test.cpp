/*
 * Pins the exact text that the string, character set and I/O error helpers return. For errors the
 * path is errno to ioCodeFromErrno, whose code IO_FEHLER_TEXT or ioErrorWords turns into words.
 * IO_FEHLER shows such words in a message box, which ScriptedDialogs records so that its text,
 * icon and buttons can be compared.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

#include "common/charsets.h"
#include "common/io_error.h"
#include "platform/io_error_box.h"
#include "support/scripted_dialogs.h"

using namespace korvel::common;

TEST(Strings, HexFormattingAndParsing) {
    EXPECT_EQ(DEZTOHEX(255, 2), "FF");
    EXPECT_EQ(DEZTOHEX(720, 4), "02D0");
    EXPECT_EQ(DEZTOHEX(0, 4), "0000");
    EXPECT_EQ(DEZTOHEX(10, 2), "0A");
    // Only the low 16 bits survive, so "12345" gives 0x2345. Empty text and a leading character
    // that is no hex digit, even a blank, give 0.
    struct {
        const char* in;
        uint16_t out;
    } cases[] = {
        {"ff", 255},       {"FF", 255}, {"1f", 31}, {"0168", 360}, {"$10", 0},
        {"12345", 0x2345}, {"G1", 0},   {" 1", 0},  {"", 0},
    };
    for (auto& c : cases) EXPECT_EQ(HEXTODEZ(c.in), c.out) << c.in;
}

TEST(Strings, DecimalPaddingTrimmingAndShortening) {
    EXPECT_EQ(ZKZAHL(0), "0000");
    EXPECT_EQ(ZKZAHL(7), "0007");
    EXPECT_EQ(ZKZAHL(12345), "12345");
    // The zeros go in front of the finished text, sign included.
    EXPECT_EQ(ZKZAHL(-5), "00-5");
    EXPECT_EQ(ZKETTE(' ', 0), "");
    EXPECT_EQ(ZKETTE('-', 3), "---");
    EXPECT_EQ(ENTFLEER("GAME    .BAS"), "GAME.BAS");
    std::string path = "GAMES>ARCADE>PACMAN.COM";
    // The dots count towards the limit: 3 dots and the last 7 characters make 10. The argument
    // itself is shortened too.
    EXPECT_EQ(ZKGRENZ(path, 10), "...MAN.COM");
    EXPECT_EQ(path, "...MAN.COM");
}

TEST(Strings, ExtensionOfListedName) {
    EXPECT_EQ(SUCHEEXT("GAME    .BAS"), "BAS");
    EXPECT_EQ(SUCHEEXT("GAME    .   "), "   ");
    EXPECT_EQ(SUCHEEXT("GAMES      >"), "");
    EXPECT_EQ(SUCHEEXT("AB"), "");
    EXPECT_EQ(SUCHEEXT("A.B"), "B");
}

TEST(Charsets, NameAndDumpFilters) {
    // Bit 7 is dropped first, so 0xC1 becomes 0x41, 'A'. A bar turns into a dot in names, while
    // ZEICHEN keeps it.
    EXPECT_EQ(KONVTEXT("\xC1\x9B\x7C"), "A..");
    EXPECT_EQ(ZEICHEN(0x7C), '|');
    EXPECT_EQ(ZEICHEN(0xFC), '|');
    EXPECT_EQ(ZEICHEN(0x9B), '.');
    EXPECT_EQ(ZEICHEN(0x7F), '.');
}

TEST(Charsets, TabExpansionCountsInputPositions) {
    EXPECT_EQ(REPLACETAB("\tA"), "        A");
    // After nine characters the tab becomes one blank; stops at every eighth column would need
    // seven.
    EXPECT_EQ(REPLACETAB("ABCDEFGHI\tJ"), "ABCDEFGHI J");
    EXPECT_EQ(REPLACETAB("AB\tC"), "AB      C");
}

TEST(Charsets, Cp437ToUtf8) {
    std::string s;
    // The literal is split because a hex escape would otherwise swallow the following A as another
    // digit.
    appendCp437(s,
                "\x81\x84\x8E\x94\x99\x9A"
                "A");
    EXPECT_EQ(s, "üäÄöÖÜA");
}

TEST(IoError, TextsAndErrnoMapping) {
    EXPECT_EQ(IO_FEHLER_TEXT(5), "File RO - access denied");
    EXPECT_EQ(IO_FEHLER_TEXT(101), "Disk full");
    EXPECT_EQ(IO_FEHLER_TEXT(2), "I/O-Error #2");
    EXPECT_EQ(ioCodeFromErrno(EACCES), 5);
    EXPECT_EQ(ioCodeFromErrno(ENOSPC), 101);
    EXPECT_EQ(ioCodeFromErrno(EROFS), 150);
    EXPECT_EQ(ioCodeFromErrno(ENOENT), ENOENT);
    korvel::test::ScriptedDialogs d;
    korvel::platform::IO_FEHLER(d, 150);
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].text, "Disk RO");
    EXPECT_EQ(d.messages[0].icon, korvel::platform::Icon::Error);
    EXPECT_EQ(d.messages[0].buttons, korvel::platform::Buttons::Ok);
}

// System errors whose number is also an Atari error's read as themselves; the mapped ones keep
// their Atari words.
TEST(IoError, SystemErrorsKeepTheirOwnWords) {
    struct Case {
        int err;
        const char* words;
    };
    for (const Case& c :
         {Case{EIO, "Input/output error (I/O-Error #5)"},
          Case{ENETDOWN, "Network is down (I/O-Error #100)"},
          Case{ENETUNREACH, "Network is unreachable (I/O-Error #101)"},
          Case{EACCES, "File RO - access denied"}, Case{EPERM, "File RO - access denied"},
          Case{ENOSPC, "Disk full"}, Case{EROFS, "Disk RO"}, Case{ENXIO, "Drive not ready"},
          Case{ENOENT, "No such file or directory (I/O-Error #2)"}}) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ioErrorWords(ioCodeFromErrno(c.err)), c.words);
        // ENOENT keeps code 2, for which IO_FEHLER_TEXT says just "I/O-Error #2", so the two
        // functions are compared only above this bound.
        if (ioCodeFromErrno(c.err) > IO_SYSTEM_ERROR) {
            EXPECT_EQ(IO_FEHLER_TEXT(ioCodeFromErrno(c.err)), c.words);
        }
    }
    EXPECT_EQ(IO_FEHLER_TEXT(IO_NOT_A_FILE), "Not a regular file");
}

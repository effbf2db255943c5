// Byte strings escaped into UTF-8 text and back.
#include "common/byte_escape.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(ByteEscape, KeepsUtf8AndEscapesEverythingElseReversibly) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"", ""},
        {"GAMES/DISK.ATR", "GAMES/DISK.ATR"},
        {"M\xC3\xBCll \xE2\x82\xAC \xF0\x9F\x98\x80", "M\xC3\xBCll \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"caf\xE9.atr", "caf\\xe9.atr"},
        {"a\\b", "a\\\\b"},
        {"a\\xe9", "a\\\\xe9"},
        {"\x80\xBF", "\\x80\\xbf"},                             // stray continuation bytes
        {"\xC0\xAF\xE0\x80\xAF", "\\xc0\\xaf\\xe0\\x80\\xaf"},  // overlong forms
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                    // a surrogate
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},           // beyond U+10FFFF
        {"x\xE2\x82", "x\\xe2\\x82"},                           // cut short at the end
        {"\xE2\x82"
         "A",
         "\\xe2\\x82A"},  // cut short before ASCII
        {std::string("\0\x9B", 2), std::string("\0\\x9b", 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::escapeBytes(c.bytes), c.text);
        EXPECT_EQ(common::unescapeBytes(c.text), c.bytes) << c.text;
    }
}

TEST(ByteEscape, RefusesTextItCannotHaveMade) {
    for (const std::string text : {"\\", "a\\b", "\\x", "\\xe", "\\xzz", "\\u00e9"})
        EXPECT_EQ(common::unescapeBytes(text), std::nullopt) << text;
}

}  // namespace
}  // namespace korvel::test

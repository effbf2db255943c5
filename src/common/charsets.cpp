/*
 * Reduces Atari bytes to printable ASCII, expands tabs and turns code page 437 into UTF-8. The
 * functions keep no state and do not call each other; the two code page functions share the
 * constant table of the upper half. Since the tables live as long as the program, views into them
 * stay valid.
 */
#include "common/charsets.h"

#include <array>

namespace korvel::common {

namespace {
// UTF-8 of code page 437 bytes 0x80..0xFF.
constexpr std::array<std::string_view, 128> CP437_HIGH = {
    "\xc3\x87",     "\xc3\xbc",     "\xc3\xa9",     "\xc3\xa2",     "\xc3\xa4",     "\xc3\xa0",
    "\xc3\xa5",     "\xc3\xa7",     "\xc3\xaa",     "\xc3\xab",     "\xc3\xa8",     "\xc3\xaf",
    "\xc3\xae",     "\xc3\xac",     "\xc3\x84",     "\xc3\x85",     "\xc3\x89",     "\xc3\xa6",
    "\xc3\x86",     "\xc3\xb4",     "\xc3\xb6",     "\xc3\xb2",     "\xc3\xbb",     "\xc3\xb9",
    "\xc3\xbf",     "\xc3\x96",     "\xc3\x9c",     "\xc2\xa2",     "\xc2\xa3",     "\xc2\xa5",
    "\xe2\x82\xa7", "\xc6\x92",     "\xc3\xa1",     "\xc3\xad",     "\xc3\xb3",     "\xc3\xba",
    "\xc3\xb1",     "\xc3\x91",     "\xc2\xaa",     "\xc2\xba",     "\xc2\xbf",     "\xe2\x8c\x90",
    "\xc2\xac",     "\xc2\xbd",     "\xc2\xbc",     "\xc2\xa1",     "\xc2\xab",     "\xc2\xbb",
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1",
    "\xe2\x95\xa2", "\xe2\x95\x96", "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97",
    "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90", "\xe2\x94\x94", "\xe2\x94\xb4",
    "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90",
    "\xe2\x95\xac", "\xe2\x95\xa7", "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99",
    "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab", "\xe2\x95\xaa", "\xe2\x94\x98",
    "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",
    "\xce\xb1",     "\xc3\x9f",     "\xce\x93",     "\xcf\x80",     "\xce\xa3",     "\xcf\x83",
    "\xc2\xb5",     "\xcf\x84",     "\xce\xa6",     "\xce\x98",     "\xce\xa9",     "\xce\xb4",
    "\xe2\x88\x9e", "\xcf\x86",     "\xce\xb5",     "\xe2\x88\xa9", "\xe2\x89\xa1", "\xc2\xb1",
    "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7",     "\xe2\x89\x88",
    "\xc2\xb0",     "\xe2\x88\x99", "\xc2\xb7",     "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2",
    "\xe2\x96\xa0", "\xc2\xa0"};

// Single-byte strings for 0x00..0x7F, so every lookup can return a view.
constexpr std::array<char, 128> ASCII = [] {
    // A view needs memory to point at, so element i holds the character i itself. There is no
    // terminator between elements: a view must be exactly one character long.
    std::array<char, 128> a{};
    for (int i = 0; i < 128; ++i) a[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return a;
}();
}  // namespace

// Bit 7 goes before the range is tested, so 0xC1 becomes "A" while 0x9B becomes 0x1B and then ".".
// The argument stays as it is; the work is done on a copy.
std::string KONVTEXT(std::string_view ZK) {
    std::string out(ZK);
    for (char& c : out) {
        auto b = static_cast<uint8_t>(static_cast<uint8_t>(c) & 0x7F);
        c = (b < 0x20 || b > 0x7A) ? '.' : static_cast<char>(b);
    }
    return out;
}

// The upper limit is 0x7E, not KONVTEXT's 0x7A: "}" (0x7D) is kept here and becomes "." there.
char ZEICHEN(uint8_t B) {
    auto b = static_cast<uint8_t>(B & 0x7F);
    return (b < 0x20 || b > 0x7E) ? '.' : static_cast<char>(b);
}

// The position counts input characters, not output columns. In "ab\tc" the tab is at 3 and gives 6
// spaces, so "c" lands in column 9; spaces from an earlier tab do not move the position of a later
// one.
std::string REPLACETAB(std::string_view ZK) {
    std::string out;
    // The extra 8 only saves a reallocation for a first tab; more tabs let the string grow by
    // itself.
    out.reserve(ZK.size() + 8);
    for (std::size_t i = 1; i <= ZK.size(); ++i) {
        char c = ZK[i - 1];
        // The test i < 9 also keeps the unsigned 9 - i from reaching 0 or wrapping to a huge
        // count.
        if (c == '\t')
            out.append(i < 9 ? 9 - i : 1, ' ');
        else
            out.push_back(c);
    }
    return out;
}

// Returns a view of one of the constant tables, so nothing is allocated: 0x84 reads entry 4, the
// bytes C3 A4.
std::string_view cp437ToUtf8(uint8_t b) {
    if (b < 0x80) return {&ASCII[b], 1};
    return CP437_HIGH[b - 0x80];
}

// What `out` already holds stays in front. `bytes` must not be a view of `out`, whose memory may
// move as it grows.
void appendCp437(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        // A plain char can be negative, so without the cast 0x84 could pass as below 0x80 and be
        // appended unconverted.
        auto b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            out.append(CP437_HIGH[b - 0x80]);
    }
}

}  // namespace korvel::common

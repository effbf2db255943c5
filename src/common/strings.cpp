/*
 * Independent helpers that format, parse, cut and pad byte strings. They return new strings and
 * leave their input alone, except ZKGRENZ, which also changes its argument.
 */
#include "common/strings.h"

#include <algorithm>

namespace korvel::common {

namespace {
constexpr std::string_view HEXDIGITS = "0123456789ABCDEF";
}

std::string ZKETTE(char Z, uint8_t LN) {
    return std::string(LN, Z);
}

std::string ENTFLEER(std::string_view ZK) {
    std::string out;
    out.reserve(ZK.size());
    for (char c : ZK)
        if (c != ' ') out.push_back(c);
    return out;
}

// With N = 10, "ABCDEFGHIJKL" becomes "...FGHIJKL", again 10 characters.
std::string ZKGRENZ(std::string& ZK, int32_t N) {
    // N is tested first, so a negative N never reaches the unsigned cast.
    if (N >= 3 && ZK.size() > static_cast<std::size_t>(N))
        ZK = "..." + ZK.substr(ZK.size() - static_cast<std::size_t>(N - 3));
    return ZK;
}

// "GAME.C" is cut to "ME.C" and gives "C"; "GAME.BASIC" is cut to "ASIC", has no dot left and
// gives "".
std::string SUCHEEXT(std::string_view ZK) {
    std::string_view tail = ZK.size() > 4 ? ZK.substr(ZK.size() - 4) : ZK;
    auto dot = tail.find('.');
    if (dot == std::string_view::npos) return {};
    return std::string(tail.substr(dot + 1, 3));
}

// Goes from the highest wanted digit down: 0x1A2B with STELLEN 2 shifts by 4, then by 0, and gives
// "2B".
std::string DEZTOHEX(uint16_t WERT, int32_t STELLEN) {
    std::string out;
    for (int32_t p = STELLEN - 1; p >= 0; --p) out.push_back(HEXDIGITS[(WERT >> (4 * p)) & 0xF]);
    return out;
}

// Reads from the right: "1F" is 15 + (1 << 4) = 31. A result of 0 can mean a real zero or unusable
// text.
uint16_t HEXTODEZ(std::string_view HX) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i < HX.size(); ++i) {
        char c = HX[HX.size() - 1 - i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        auto d = HEXDIGITS.find(c);
        if (d == std::string_view::npos) return 0;
        // Digits beyond the fourth are still checked above, so "51234" gives 0x1234 but "G1234"
        // gives 0. Skipping them also keeps the shift within 32 bits.
        if (i < 4) sum += static_cast<uint32_t>(d) << (4 * i);
    }
    return static_cast<uint16_t>(sum);
}

std::string ZKZAHL(int32_t ZAHL) {
    std::string s = std::to_string(ZAHL);
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    return s;
}

std::string padLeft(std::string_view text, std::size_t width, char fill) {
    std::string s(text);
    if (s.size() < width) s.insert(0, width - s.size(), fill);
    return s;
}

std::string padRight(std::string_view text, std::size_t width, char fill) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), fill);
    return s;
}

std::string upperAscii(std::string_view text) {
    std::string s(text);
    // Compares ranges instead of asking the locale, so bytes from 0x80 up, such as those of UTF-8
    // umlauts, stay intact.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
    return s;
}

std::string lowerAscii(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return s;
}

}  // namespace korvel::common

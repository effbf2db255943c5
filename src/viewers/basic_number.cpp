#include "viewers/basic_number.h"

#include <cstdlib>

namespace korvel::viewers {

namespace {

// Drops trailing zeros, then a point that ends the text, and stops there.
void ENDEKAPPEN(std::string& text) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

// Scientific form: first digit, point, the other digits, then the exponent of ten.
std::string scientific(std::string D, int32_t K) {
    int32_t e = 2 * K + 1;
    if (D.front() == '0') {
        D.erase(0, 1);
        e = 2 * K;
    }
    std::string text = D.substr(0, 1) + "." + D.substr(1);
    ENDEKAPPEN(text);
    return text + (K > 0 ? "E+" : "E-") + std::to_string(std::abs(e));
}

}  // namespace

std::string BCDTOSTRING(const std::array<uint8_t, 6>& BCD) {
    if (BCD[0] & 0x80) {
        std::array<uint8_t, 6> positive = BCD;
        positive[0] &= 0x7F;
        std::string text = BCDTOSTRING(positive);
        text.insert(text.begin(), '-');
        return text;
    }
    const int32_t K = BCD[0] - 64;
    std::string D;
    for (std::size_t i = 1; i < 6; ++i) {
        D.push_back(static_cast<char>('0' + (BCD[i] >> 4)));
        D.push_back(static_cast<char>('0' + (BCD[i] & 0xF)));
    }
    if (K > 4 || K < -1) return scientific(D, K);
    std::string text;
    if (K == -1) {
        text = "0." + D;
    } else {
        const std::size_t i = static_cast<std::size_t>(2 * (K + 1));
        text = D.substr(0, i) + "." + D.substr(i);
        if (text.front() == '0') text.erase(0, 1);
    }
    ENDEKAPPEN(text);
    return text;
}

}  // namespace korvel::viewers

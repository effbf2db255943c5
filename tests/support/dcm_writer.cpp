/*
 * Codes single sectors as byte strings and joins them into an archive. The coding functions keep
 * no state and return a type byte with its data; the writer puts the sector number in front, or
 * saves it by setting bit 7 of the type byte written last. It remembers where that byte lies and
 * which sector would follow, so calls must come in archive order: pass header, sectors, pass end.
 */
#include "support/dcm_writer.h"

#include <algorithm>

namespace korvel::test {

namespace {

// `head`, then `data`.
std::vector<uint8_t> coded(std::initializer_list<uint8_t> head, std::span<const uint8_t> data) {
    std::vector<uint8_t> out(head.size() + data.size());
    std::copy(head.begin(), head.end(), out.begin());
    std::copy(data.begin(), data.end(), out.begin() + static_cast<std::ptrdiff_t>(head.size()));
    return out;
}

}  // namespace

// Pass 1, Double, last gives 0x80 | 0x20 | 0x01 = 0xA1. Resetting follows_ makes the first sector
// of the pass write its number in full.
DcmWriter& DcmWriter::pass(int number, DcmDensity density, bool last) {
    out_.push_back(kind_);
    out_.push_back(static_cast<uint8_t>((last ? 0x80 : 0) | (static_cast<int>(density) << 5) |
                                        (number & 0x1F)));
    follows_ = -1;
    return *this;
}

// If sector 5 was coded with 0x47, adding sector 6 turns that byte into 0xC7 and writes no number.
// `code` must not be empty, because lastType_ is taken as the place of its first byte.
DcmWriter& DcmWriter::sector(int32_t n, std::vector<uint8_t> code, bool follow) {
    if (follow && n == follows_) {
        out_[lastType_] |= 0x80;
    } else {
        out_.push_back(static_cast<uint8_t>(n & 0xFF));
        out_.push_back(static_cast<uint8_t>(n >> 8));
    }
    lastType_ = out_.size();
    out_.insert(out_.end(), code.begin(), code.end());
    follows_ = n + 1;
    return *this;
}

DcmWriter& DcmWriter::endPass(int32_t n) {
    if (follows_ < 0) {
        out_.push_back(static_cast<uint8_t>(n & 0xFF));
        out_.push_back(static_cast<uint8_t>(n >> 8));
    } else {
        out_[lastType_] |= 0x80;
    }
    out_.push_back(0x45);
    follows_ = -1;
    return *this;
}

DcmWriter& DcmWriter::raw(std::vector<uint8_t> b) {
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}

std::vector<uint8_t> dcmReverse(std::span<const uint8_t> s, int n) {
    std::vector<uint8_t> out{0x41, static_cast<uint8_t>(n)};
    for (int i = n; i >= 0; --i) out.push_back(s[static_cast<std::size_t>(i)]);
    return out;
}

std::vector<uint8_t> dcmHeadFill(std::span<const uint8_t> s) {
    return coded({0x42}, s.subspan(123, 5));
}

std::vector<uint8_t> dcmRuns(std::span<const uint8_t> s) {
    const auto size = static_cast<int>(s.size());
    const auto index = [](int i) { return static_cast<uint8_t>(i & 0xFF); };  // 256 as 0
    std::vector<uint8_t> out{0x43};
    // Three equal bytes at the sector's end stay literal.
    const auto runAt = [&](int j) {
        return j + 3 < size && s[j] == s[j + 1] && s[j] == s[j + 2] && s[j] == s[j + 3];
    };
    for (int i = 0;;) {
        int j = i;
        while (j < size && !runAt(j)) ++j;
        // A literal stretch over a whole 256-byte sector cannot be told from "none" (0 at
        // the start means no literal bytes): end it one short and fill the last byte.
        if (i == 0 && j == 256) j = 255;
        // The index is where the stretch ends, not its length; between two adjacent fills it
        // repeats the previous end and no bytes follow.
        out.push_back(index(j));
        out.insert(out.end(), s.begin() + i, s.begin() + j);
        if (j == size) return out;
        int k = j + 1;
        while (k < size && s[k] == s[j]) ++k;
        // A sector of 256 equal bytes v becomes 43 00 FF v 00 v: a fill to 255, then one literal
        // byte up to the end.
        if (j == 0 && k == 256) k = 255;  // 0 after 0 is an empty fill, not one to 256
        out.push_back(index(k));
        out.push_back(s[j]);
        if (k == size) return out;
        i = k;
    }
}

std::vector<uint8_t> dcmTail(std::span<const uint8_t> s, int from) {
    return coded({0x44, static_cast<uint8_t>(from)}, s.subspan(static_cast<std::size_t>(from)));
}

std::vector<uint8_t> dcmSame() {
    return {0x46};
}

std::vector<uint8_t> dcmWhole(std::span<const uint8_t> s) {
    return coded({0x47}, s);
}

}  // namespace korvel::test

// Text files: reading with the unpacking of packed texts, and the ATASCII to PC conversion.
//
// A packed text starts with the signature FF F0 E1 E3 EB FE ("pack" in inverse video between
// FF and FE). Its body holds back-references 7E X Y (X AND 3F bytes copied from
// (X AND C0) * 4 + Y bytes back; 7E 00 is a literal "~") and, after that step, runs
// 7F X Y (X copies of Y; 7F 00 is a literal 7F).
#include <algorithm>
#include <array>
#include <vector>

#include "disk/disk_internal.h"

namespace korvel::disk {

namespace {
constexpr std::array<uint8_t, 6> KENNUNG = {0xFF, 0xF0, 0xE1, 0xE3, 0xEB, 0xFE};
constexpr uint8_t BACK_REFERENCE = 0x7E;
constexpr uint8_t RUN = 0x7F;

struct Konversion {
    uint8_t atascii;
    uint8_t pc;
};
// ATASCII codes with a PC counterpart (code page 437): the Atari's German letters, tab and
// form feed. Every other code outside 0x20..0x7A becomes ".".
constexpr std::array<Konversion, 9> KONV_TABLE = {{
    {0x09, 0x09},  // tab
    {0x0A, 0x81},  // ü
    {0x0B, 0x84},  // ä
    {0x0C, 0x99},  // Ö
    {0x0F, 0x94},  // ö
    {0x10, 0x9A},  // Ü
    {0x7B, 0x8E},  // Ä
    {0x7D, 0x0C},  // clear screen -> form feed
    {0x7F, 0x09},  // tab
}};

// Second pass of packed texts: expands the runs of buf[0..last] in place; new last index.
int32_t expandRuns(std::array<uint8_t, PUFF_MAX + 1>& buf, int32_t last) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(last) + 1);
    const auto limit = static_cast<std::size_t>(PUFF_MAX);
    auto at = [&](int32_t i) { return buf[static_cast<std::size_t>(i)]; };
    for (int32_t p = 0; p <= last && out.size() < limit;) {
        // A code whose operands are missing at the end stays as it is.
        if (at(p) != RUN || p + 1 > last || (at(p + 1) != 0 && p + 2 > last)) {
            out.push_back(at(p++));
        } else if (at(p + 1) == 0) {
            out.push_back(RUN);
            p += 2;
        } else {
            out.insert(out.end(), std::min<std::size_t>(at(p + 1), limit - out.size()), at(p + 2));
            p += 3;
        }
    }
    std::copy(out.begin(), out.end(), buf.begin());
    return static_cast<int32_t>(out.size()) - 1;
}
}  // namespace

namespace {

// Unpacks (when `packed`) or copies the text bytes `nextByte` gives into buf; last index
// stored. `limit` ends a source that could give bytes without end.
template <class NextByte>
int32_t decodeText(std::array<uint8_t, PUFF_MAX + 1>& buf, bool packed, int64_t limit,
                   NextByte nextByte) {
    int64_t consumed = 0;
    auto take = [&](uint8_t& b) {
        ++consumed;
        return nextByte(b);
    };
    int32_t index = 0;
    auto store = [&](uint8_t b) { buf[static_cast<std::size_t>(index++)] = b; };
    uint8_t a = 0, x = 0, y = 0;
    while (index < PUFF_MAX && consumed < limit && take(a)) {
        if (!packed || a != BACK_REFERENCE) {
            store(a);
        } else if (!take(x) || x == 0) {
            store(BACK_REFERENCE);
        } else if (take(y)) {
            int32_t length = x & 0x3F;
            int32_t distance = (x & 0xC0) * 4 + y;
            // A reference before the start of the text has nothing to copy.
            if (distance == 0 || distance > index) continue;
            for (int32_t i = 0; i < length && index < PUFF_MAX; ++i)
                store(buf[static_cast<std::size_t>(index - distance)]);
        }
    }
    int32_t last = index - 1;
    if (packed) last = expandRuns(buf, last);
    return last;
}

bool startsPacked(std::span<const uint8_t> bytes) {
    return bytes.size() >= KENNUNG.size() &&
           std::equal(KENNUNG.begin(), KENNUNG.end(), bytes.begin());
}

}  // namespace

int32_t AtariDisk::LESETEXT(int32_t S_NR) {
    // Without a loop a chain never gives more bytes than the disk holds; the limit ends a
    // looping chain whose packed codes add no text.
    const int64_t limit = (int64_t{SEK_MAX} + 1) * recordLength();
    int32_t last = -1;
    if (fileBytes) {
        bool complete = true;
        const std::vector<uint8_t> held = fileBytes(S_NR, complete);
        const bool packed = startsPacked(held);
        std::size_t at = packed ? KENNUNG.size() : 0;
        last = decodeText(APUFFER, packed, limit, [&](uint8_t& b) {
            if (at >= held.size()) return false;
            b = held[at++];
            return true;
        });
    } else {
        ChainWalk walk(*this, S_NR, linkMask(S_NR));
        const bool packed = walk.ok() && startsPacked(walk.current());
        if (packed) walk.seek(static_cast<int32_t>(KENNUNG.size()));
        last = decodeText(APUFFER, packed, limit, [&](uint8_t& b) {
            if (!walk.ok()) return false;
            b = walk.next();
            return true;
        });
    }
    KONVERT(last);
    return last;
}

void AtariDisk::KONVERT(int32_t MAX_IX) {
    MAX_IX = std::min(MAX_IX, PUFF_MAX);
    for (int32_t i = 0; i <= MAX_IX; ++i) {
        uint8_t& b = APUFFER[static_cast<std::size_t>(i)];
        if (b > 0x9F && b < 0xFB) b &= 0x7F;  // inverse video to normal
        if (b == EOLC) {
            b = 0x0D;
        } else if (b < 0x20 || b > 0x7A) {
            auto hit = std::find_if(KONV_TABLE.begin(), KONV_TABLE.end(),
                                    [b](const Konversion& k) { return k.atascii == b; });
            b = hit == KONV_TABLE.end() ? '.' : hit->pc;
        }
    }
}

}  // namespace korvel::disk

/*
 * Walks a load file held in memory from header to header and records each segment as file offsets
 * and a byte count, copying no data. Every stored segment is then checked by vectorIn for the run
 * and init vectors, so a later run address replaces an earlier one while init addresses
 * accumulate.
 */
#include "disk/files/load_file.h"

namespace korvel::disk::inline files {

namespace {

uint16_t wordAt(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The vector word at `address` as far as segment `s` stores it: both bytes are needed.
std::optional<uint16_t> vectorIn(std::span<const uint8_t> b, const LoadSegment& s,
                                 uint16_t address) {
    if (!s.covers(address) || !s.covers(address + 1u)) return std::nullopt;
    return wordAt(b, s.dataAt + (address - s.start));
}

}  // namespace

bool isLoadFile(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF;
}

LoadFile parseLoadFile(std::span<const uint8_t> bytes) {
    LoadFile f;
    if (!isLoadFile(bytes)) return f;
    std::size_t k = 2;
    while (true) {
        LoadSegment s;
        const std::size_t before = k;
        if (k + 2 <= bytes.size() && wordAt(bytes, k) == 0xFFFF) {
            s.marker = true;
            k += 2;
        }
        // The size test comes first so wordAt stays inside the bytes. Trailing data starts at
        // `before`, so a marker without a usable header counts as trailing.
        if (k + 4 > bytes.size() || wordAt(bytes, k + 2) < wordAt(bytes, k)) {
            f.trailingAt = before;
            break;
        }
        s.headerAt = k;
        s.start = wordAt(bytes, k);
        s.end = wordAt(bytes, k + 2);
        s.dataAt = k + 4;
        // With start 0x0600, end 0x06FF and 100 bytes left, 100 of 256 are recorded and k lands on
        // the file size.
        s.dataBytes =
            std::min<std::size_t>(std::size_t(s.end - s.start) + 1, bytes.size() - s.dataAt);
        k = s.dataAt + s.dataBytes;
        f.segments.push_back(s);
        if (auto run = vectorIn(bytes, s, RUNAD)) f.run = run;
        if (auto init = vectorIn(bytes, s, INITAD)) {
            f.inits.push_back(*init);
            f.initSegment.push_back(f.segments.size() - 1);
        }
    }
    return f;
}

}  // namespace korvel::disk::inline files

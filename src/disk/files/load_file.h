#pragma once
// Binary load files read from their bytes alone, whatever their length: FF FF, then segments of
// start address, end address (both low byte first) and end - start + 1 data bytes; FF FF may
// stand again before any later segment. A segment that loads over RUNAD (0x2E0) sets the run
// address, one over INITAD (0x2E2) an init address that DOS calls as soon as that segment is in.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvel::disk::inline files {

inline constexpr uint16_t RUNAD = 0x02E0;
inline constexpr uint16_t INITAD = 0x02E2;

struct LoadSegment {
    std::size_t headerAt = 0;  // file offset of the start word (after any FF FF marker)
    bool marker = false;       // an FF FF stands right before the header
    uint16_t start = 0, end = 0;
    std::size_t dataAt = 0;     // file offset of the first data byte
    std::size_t dataBytes = 0;  // data bytes present: end - start + 1 unless the file is cut
    bool complete() const { return dataBytes == std::size_t(end - start) + 1; }
    // True when address A is loaded by a byte of this segment that the file holds.
    bool covers(uint32_t A) const { return A >= start && A < start + dataBytes; }
};

struct LoadFile {
    std::vector<LoadSegment> segments;
    std::size_t trailingAt = 0;            // first byte no segment accounts for (= size when none)
    std::optional<uint16_t> run;           // the last run address the file stores
    std::vector<uint16_t> inits;           // every init address, in load order
    std::vector<std::size_t> initSegment;  // the segment that stored each init address
};

// True when the bytes start with the FF FF of a load file.
bool isLoadFile(std::span<const uint8_t> bytes);
// Splits a load file into its segments. Parsing stops at a header cut short or a segment whose
// end lies below its start; what follows is left as trailing bytes. An empty result for bytes
// without the FF FF header.
LoadFile parseLoadFile(std::span<const uint8_t> bytes);

}  // namespace korvel::disk::inline files

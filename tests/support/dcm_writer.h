#pragma once
// A DiskComm archive written piece by piece, each sector in the coding a test names, so that
// every coding and its edge cases can be put before a reader. Sectors are coded at the
// density's sector size (256 bytes on a double-density disk, boot sectors too) from a 256-byte
// buffer that carries over from the sector before, as the decoder keeps it.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel::test {

enum class DcmDensity : uint8_t { Single = 0, Double = 1, Enhanced = 2 };

class DcmWriter {
public:
    explicit DcmWriter(uint8_t kind = 0xFA) : kind_(kind) {}

    // A pass header (archive kind, then number, density and the last-pass bit).
    DcmWriter& pass(int number, DcmDensity density, bool last);
    // Sector `n` in the coding `code` (its type byte first). A sector that follows the one
    // before in the pass is named by that one's follow-on bit unless `follow` is false.
    DcmWriter& sector(int32_t n, std::vector<uint8_t> code, bool follow = true);
    // 0x45 where a type byte is due: after the last sector's follow-on bit, or after a
    // group's sector number `n` when the pass named no sector.
    DcmWriter& endPass(int32_t n = 0);
    // Raw bytes, for damaged archives.
    DcmWriter& raw(std::vector<uint8_t> b);

    const std::vector<uint8_t>& bytes() const { return out_; }

private:
    uint8_t kind_;
    std::vector<uint8_t> out_;
    int32_t follows_ = -1;  // the sector a follow-on bit would name
    std::size_t lastType_ = 0;
};

// Codings of a sector `s` (its whole bytes at the density's size) -> type byte and data.
std::vector<uint8_t> dcmReverse(std::span<const uint8_t> s, int n);  // 0x41: bytes n..0
std::vector<uint8_t> dcmHeadFill(std::span<const uint8_t> s);        // 0x42: bytes 123-127
// 0x43: literal stretches and fills of 4 or more equal bytes; a sector that starts with a
// fill starts with 0 (no literal bytes), and an end at 256 is written as 0.
std::vector<uint8_t> dcmRuns(std::span<const uint8_t> s);
std::vector<uint8_t> dcmTail(std::span<const uint8_t> s, int from);  // 0x44: bytes from..end
std::vector<uint8_t> dcmSame();                                      // 0x46
std::vector<uint8_t> dcmWhole(std::span<const uint8_t> s);           // 0x47

}  // namespace korvel::test

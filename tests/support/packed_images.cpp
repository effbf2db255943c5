/*
 * Packs raw image bytes as gzip, bzip2, xz or DiskComm data. The three library wrappers reserve
 * room for the worst case, compress in one call, trim the buffer to the bytes produced and throw
 * when the library does not report success. dcmBytes splits the sectors into passes, skips the
 * zero ones and lets encodeSector pick the shortest coding against the sector written before it in
 * the same pass.
 */
#include "support/packed_images.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "support/dcm_writer.h"

namespace korvel::test {

std::vector<uint8_t> gzipBytes(std::span<const uint8_t> data) {
    z_stream z{};
    // 15 asks for the largest window, and adding 16 selects a gzip header and trailer instead of
    // the zlib ones.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound needs the initialised stream. With this much room a single Z_FINISH call can
    // reach Z_STREAM_END.
    std::vector<uint8_t> out(deflateBound(&z, data.size()) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> bzip2Bytes(std::span<const uint8_t> data) {
    std::vector<uint8_t> out(data.size() + data.size() / 100 + 700);
    // Holds the capacity going in and the compressed length coming out.
    auto size = static_cast<unsigned int>(out.size());
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                 const_cast<char*>(reinterpret_cast<const char*>(data.data())),
                                 static_cast<unsigned int>(data.size()), 9, 0, 0) != BZ_OK)
        throw std::runtime_error("bzip2");
    out.resize(size);
    return out;
}

std::vector<uint8_t> xzBytes(std::span<const uint8_t> data) {
    std::vector<uint8_t> out(lzma_stream_buffer_bound(data.size()));
    std::size_t pos = 0;
    if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, data.data(), data.size(), out.data(),
                                &pos, out.size()) != LZMA_OK)
        throw std::runtime_error("xz");
    out.resize(pos);
    return out;
}

namespace {

using Buffer = std::array<uint8_t, 256>;

// The shortest coding of sector `s` (at the density's size) after buffer `prev`.
std::vector<uint8_t> encodeSector(std::span<const uint8_t> s, const Buffer& prev) {
    const auto size = static_cast<int>(s.size());
    int first = 0, last = size - 1;
    while (first < size && s[first] == prev[first]) ++first;
    // Besides choosing the cheapest coding, this return guarantees a differing byte, without which
    // the backward loop below would run past index 0.
    if (first == size) return dcmSame();
    while (s[last] == prev[last]) --last;
    std::vector<std::vector<uint8_t>> options{dcmWhole(s), dcmRuns(s), dcmReverse(s, last)};
    // The tail coding is left out when the change starts at byte 0 and stops before the last byte.
    if (first > 0 || last == size - 1) options.push_back(dcmTail(s, first));
    // Bytes 0-123 must share one value and bytes from 128 on must match the previous sector; for a
    // 128-byte sector the second range is empty and always matches.
    if (std::all_of(s.begin(), s.begin() + 124, [&](uint8_t b) { return b == s[123]; }) &&
        std::equal(s.begin() + 128, s.end(), prev.begin() + 128))
        options.push_back(dcmHeadFill(s));
    // On equal lengths the earliest option wins, so the whole-sector coding is preferred in a tie.
    return *std::min_element(options.begin(), options.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
}

}  // namespace

std::vector<uint8_t> dcmBytes(int32_t sectorSize, int32_t count, std::span<const uint8_t> records,
                              int passes) {
    const DcmDensity density = sectorSize == 256 ? DcmDensity::Double
                               : count == 1040   ? DcmDensity::Enhanced
                                                 : DcmDensity::Single;
    DcmWriter dcm;
    // Rounded up so that no sector is lost: 720 sectors in 7 passes give 103 each, and the last
    // pass takes 619 to 720. `passes` must be at least 1.
    const int32_t perPass = (count + passes - 1) / passes;
    for (int p = 0; p < passes; ++p) {
        dcm.pass(p + 1, density, p + 1 == passes);
        // Starts from zeros in each pass, so no coding refers to a sector of an earlier pass.
        Buffer prev{};
        bool any = false;
        const int32_t from = p * perPass + 1, to = std::min(count, (p + 1) * perPass);
        for (int32_t n = from; n <= to; ++n) {
            // Boot sectors of a double-density disk are coded at 256 bytes too (the image keeps
            // 128 of them): the rest is left zero.
            Buffer s{};
            const std::size_t stored = sectorSize == 256 && n <= 3 ? 128 : sectorSize;
            std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(n - 1) * sectorSize, stored,
                        s.begin());
            const auto sector =
                std::span<const uint8_t>(s).first(static_cast<std::size_t>(sectorSize));
            // A skipped sector leaves `prev` alone: the next one is coded against the last sector
            // actually written.
            if (std::all_of(sector.begin(), sector.end(), [](uint8_t b) { return b == 0; }))
                continue;
            dcm.sector(n, encodeSector(sector, prev));
            std::copy(sector.begin(), sector.end(), prev.begin());
            any = true;
        }
        // A pass of only zero sectors has no sector record, so endPass gets the number after its
        // range, 721 for a 720-sector disk in one pass.
        dcm.endPass(any ? 0 : to + 1);
    }
    return dcm.bytes();
}

}  // namespace korvel::test

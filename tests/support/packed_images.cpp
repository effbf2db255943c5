#include "support/packed_images.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace korvel::test {

std::vector<uint8_t> gzipBytes(std::span<const uint8_t> data) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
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

// The runs encoding (type 0x43): literal bytes up to a run of 4 or more equal bytes, the run as
// its end and byte. An index of 0 stands for 256, so the first run starts at 1 at the earliest.
std::vector<uint8_t> runs(std::span<const uint8_t> s) {
    const auto size = static_cast<int>(s.size());
    std::vector<uint8_t> out{0x43};
    int i = 0;
    for (;;) {
        int j = std::max(i, 1);
        while (j < size &&
               !(j + 3 < size && s[j] == s[j + 1] && s[j] == s[j + 2] && s[j] == s[j + 3]))
            ++j;
        if (j >= size) j = size;
        out.push_back(static_cast<uint8_t>(j & 0xFF));
        out.insert(out.end(), s.begin() + i, s.begin() + j);
        if (j == size) return out;
        int k = j;
        while (k < size && s[k] == s[j]) ++k;
        out.push_back(static_cast<uint8_t>(k & 0xFF));
        out.push_back(s[j]);
        i = k;
        if (i == size) return out;
    }
}

// The shortest encoding of sector `s` after buffer `prev`.
std::vector<uint8_t> encodeSector(std::span<const uint8_t> s, const Buffer& prev) {
    const auto size = static_cast<int>(s.size());
    int first = 0, last = size - 1;
    while (first < size && s[first] == prev[first]) ++first;
    if (first == size) return {0x46};
    while (s[last] == prev[last]) --last;
    std::vector<std::vector<uint8_t>> options;
    std::vector<uint8_t> whole{0x47};
    whole.insert(whole.end(), s.begin(), s.end());
    options.push_back(whole);
    options.push_back(runs(s));
    if (first > 0 || last == size - 1) {  // 0x44: bytes from `first` on
        std::vector<uint8_t> tail{0x44, static_cast<uint8_t>(first)};
        tail.insert(tail.end(), s.begin() + first, s.end());
        options.push_back(tail);
    }
    std::vector<uint8_t> head{0x41, static_cast<uint8_t>(last)};  // bytes `last` down to 0
    for (int i = last; i >= 0; --i) head.push_back(s[i]);
    options.push_back(head);
    if (size == 128 &&
        std::all_of(s.begin(), s.begin() + 124, [&](uint8_t b) { return b == s[123]; })) {
        std::vector<uint8_t> fill{0x42};
        fill.insert(fill.end(), s.begin() + 123, s.end());
        options.push_back(fill);
    }
    return *std::min_element(options.begin(), options.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
}

}  // namespace

std::vector<uint8_t> dcmBytes(int32_t sectorSize, int32_t count, std::span<const uint8_t> records,
                              int passes) {
    const uint8_t density = sectorSize == 256 ? 1 : count == 1040 ? 2 : 0;
    std::vector<uint8_t> out;
    const int32_t perPass = (count + passes - 1) / passes;
    for (int p = 0; p < passes; ++p) {
        const bool last = p + 1 == passes;
        out.push_back(0xFA);
        out.push_back(static_cast<uint8_t>((last ? 0x80 : 0) | (density << 5) | (p + 1)));
        Buffer prev{};
        int32_t expected = -1;  // the sector a follow-on bit would name
        std::size_t lastType = 0;
        const int32_t from = p * perPass + 1, to = std::min(count, (p + 1) * perPass);
        for (int32_t n = from; n <= to; ++n) {
            const int32_t size = sectorSize == 256 && n <= 3 ? 128 : sectorSize;
            const auto s = records.subspan(static_cast<std::size_t>(n - 1) * sectorSize,
                                           static_cast<std::size_t>(size));
            if (std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; })) continue;
            if (n == expected) {
                out[lastType] |= 0x80;
            } else {
                out.push_back(static_cast<uint8_t>(n & 0xFF));
                out.push_back(static_cast<uint8_t>(n >> 8));
            }
            lastType = out.size();
            const std::vector<uint8_t> code = encodeSector(s, prev);
            out.insert(out.end(), code.begin(), code.end());
            std::copy(s.begin(), s.end(), prev.begin());
            expected = n + 1;
        }
        // A type byte is due after a follow-on bit or a group's sector number: 0x45 ends the pass.
        if (expected < 0) {
            out.push_back(0);
            out.push_back(0);
        } else {
            out[lastType] |= 0x80;
        }
        out.push_back(0x45);
    }
    return out;
}

}  // namespace korvel::test

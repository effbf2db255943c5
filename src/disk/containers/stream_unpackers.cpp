// The gzip, bzip2 and xz streams, each unpacked by its own library into a buffer that never
// grows past the limit.
#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <climits>

#include "disk/containers/packed_image.h"

namespace korvel::disk::inline containers {

namespace {

// Output is produced in steps of this size; the buffer grows one step at a time.
constexpr std::size_t STEP = std::size_t{1} << 16;

// Grows `out` by one step (never past limit + 1, so that a stream that goes on shows as too
// large); false when it has reached that.
bool grow(std::vector<uint8_t>& out, std::size_t used, std::size_t limit) {
    if (used > limit) return false;
    out.resize(std::min(used + STEP, limit + 1));
    return true;
}

Unpacked finished(std::vector<uint8_t>& out, std::size_t used, std::size_t limit, UnpackFault fault,
                  std::string detail = {}) {
    if (fault == UnpackFault::None && used > limit) fault = UnpackFault::TooLarge;
    if (fault != UnpackFault::None) return {fault, {}, std::move(detail)};
    out.resize(used);
    return {UnpackFault::None, std::move(out), ""};
}

unsigned int clampedUInt(std::size_t n) {
    return static_cast<unsigned int>(std::min<std::size_t>(n, UINT_MAX));
}

}  // namespace

Unpacked gunzip(std::span<const uint8_t> in, std::size_t limit) {
    z_stream z{};
    // 15 + 16: a gzip wrapper, the largest window.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return {UnpackFault::Damaged, {}, "zlib"};
    std::vector<uint8_t> out;
    std::size_t used = 0;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = clampedUInt(in.size());
    int rc = Z_OK;
    while (rc == Z_OK && grow(out, used, limit)) {
        z.next_out = out.data() + used;
        z.avail_out = clampedUInt(out.size() - used);
        rc = inflate(&z, Z_NO_FLUSH);
        used = out.size() - z.avail_out;
        if (rc == Z_BUF_ERROR && z.avail_out != 0) break;  // input ended early
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    const std::string detail = z.msg != nullptr ? z.msg : "";
    inflateEnd(&z);
    if (used > limit) return finished(out, used, limit, UnpackFault::TooLarge);
    return finished(out, used, limit, rc == Z_STREAM_END ? UnpackFault::None : UnpackFault::Damaged,
                    detail);
}

Unpacked bunzip2(std::span<const uint8_t> in, std::size_t limit) {
    bz_stream b{};
    if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK) return {UnpackFault::Damaged, {}, "libbz2"};
    std::vector<uint8_t> out;
    std::size_t used = 0;
    b.next_in = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    b.avail_in = clampedUInt(in.size());
    int rc = BZ_OK;
    while (rc == BZ_OK && grow(out, used, limit)) {
        b.next_out = reinterpret_cast<char*>(out.data() + used);
        b.avail_out = clampedUInt(out.size() - used);
        rc = BZ2_bzDecompress(&b);
        used = out.size() - b.avail_out;
        if (rc == BZ_OK && b.avail_in == 0 && b.avail_out != 0) break;  // input ended early
    }
    BZ2_bzDecompressEnd(&b);
    if (used > limit) return finished(out, used, limit, UnpackFault::TooLarge);
    return finished(out, used, limit,
                    rc == BZ_STREAM_END ? UnpackFault::None : UnpackFault::Damaged);
}

Unpacked unxz(std::span<const uint8_t> in, std::size_t limit) {
    lzma_stream x = LZMA_STREAM_INIT;
    // The decoder's own memory is bounded too (a header may ask for a huge dictionary).
    constexpr uint64_t MEMORY_LIMIT = uint64_t{128} << 20;
    if (lzma_stream_decoder(&x, MEMORY_LIMIT, 0) != LZMA_OK)
        return {UnpackFault::Damaged, {}, "liblzma"};
    std::vector<uint8_t> out;
    std::size_t used = 0;
    x.next_in = in.data();
    x.avail_in = in.size();
    lzma_ret rc = LZMA_OK;
    while (rc == LZMA_OK && grow(out, used, limit)) {
        x.next_out = out.data() + used;
        x.avail_out = out.size() - used;
        rc = lzma_code(&x, x.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
        used = out.size() - x.avail_out;
    }
    lzma_end(&x);
    if (used > limit) return finished(out, used, limit, UnpackFault::TooLarge);
    return finished(out, used, limit,
                    rc == LZMA_STREAM_END ? UnpackFault::None : UnpackFault::Damaged);
}

}  // namespace korvel::disk::inline containers

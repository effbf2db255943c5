/*
 * Computes digests over a byte span held in memory and writes them as hex through one shared
 * helper. Each algorithm makes its own pass over the bytes, so leaving MD5 out for Atari files
 * saves a whole pass.
 */
#include "catalogue/digests.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <zlib.h>

#include <array>

namespace korvel::catalogue {

namespace {

// High nibble first: 0xA7 becomes "a7". Leading zeros stay, so the length is 2 * n.
std::string hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(DIGITS[bytes[i] >> 4]);
        out.push_back(DIGITS[bytes[i] & 0x0F]);
    }
    return out;
}

std::string md5Of(std::span<const uint8_t> bytes) {
    md5_ctx ctx{};
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), bytes.data());
    std::array<uint8_t, MD5_DIGEST_SIZE> out{};
    md5_digest(&ctx, out.size(), out.data());
    return hex(out.data(), out.size());
}

std::string sha1Of(std::span<const uint8_t> bytes) {
    sha1_ctx ctx{};
    sha1_init(&ctx);
    sha1_update(&ctx, bytes.size(), bytes.data());
    std::array<uint8_t, SHA1_DIGEST_SIZE> out{};
    sha1_digest(&ctx, out.size(), out.data());
    return hex(out.data(), out.size());
}

std::string crc32Of(std::span<const uint8_t> bytes) {
    // zlib takes lengths as uInt: feed large inputs in pieces.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Pieces of at most 1 GiB fit uInt; 2.5 GiB goes in as 1, 1 and 0.5, each continuing from
        // the previous crc. Empty input skips the loop and gives "00000000".
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    // Most significant byte first, whatever the machine's byte order, so 0xCBF43926 reads
    // "cbf43926".
    const std::array<unsigned char, 4> be = {
        static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
        static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    return hex(be.data(), be.size());
}

}  // namespace

Digests digestsOf(std::span<const uint8_t> bytes) {
    return {crc32Of(bytes), md5Of(bytes), sha1Of(bytes)};
}

Digests fileDigestsOf(std::span<const uint8_t> bytes) {
    // The values are positional, in the order of Digests' fields; the empty one is md5, for which
    // the files table has no column.
    return {crc32Of(bytes), "", sha1Of(bytes)};
}

}  // namespace korvel::catalogue

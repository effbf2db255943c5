#include "catalogue/digests.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <array>

namespace korvel::catalogue {

namespace {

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

std::string evpDigest(const EVP_MD* md, std::span<const uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, md, nullptr) != 1) return {};
    return hex(out.data(), length);
}

std::string crc32Of(std::span<const uint8_t> bytes) {
    // zlib takes lengths as uInt: feed large inputs in pieces.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    const std::array<unsigned char, 4> be = {
        static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
        static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    return hex(be.data(), be.size());
}

}  // namespace

Digests digestsOf(std::span<const uint8_t> bytes) {
    return {crc32Of(bytes), evpDigest(EVP_md5(), bytes), evpDigest(EVP_sha1(), bytes)};
}

Digests fileDigestsOf(std::span<const uint8_t> bytes) {
    return {crc32Of(bytes), "", evpDigest(EVP_sha1(), bytes)};
}

}  // namespace korvel::catalogue

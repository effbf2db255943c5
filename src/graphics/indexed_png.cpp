// Palette PNG: signature, IHDR, PLTE, one IDAT deflated by stb_image_write, IEND.
#include "graphics/indexed_png.h"

#include <array>
#include <string_view>

namespace korvel::graphics {
namespace {

// Builds a palette PNG in memory. indexPixels gives each colour an index in order of first
// appearance and writes the filtered rows; with 16 colours or fewer packNibbles then halves them.
// zlibStream deflates the rows, and chunk frames each part with its length and CRC. The palette is
// complete only after the whole image has been indexed, so the bit depth is chosen after that and
// before the header is written. Every failure returns an empty vector.
std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

uint32_t crc32(const uint8_t* data, std::size_t n) {
    static const std::array<uint32_t, 256> table = makeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // PNG stores numbers with the high byte first: 320 becomes 00 00 01 40.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the start is noted after the
    // length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// Rows of palette indices, each led by filter byte 0; false beyond 256 colours.
bool indexPixels(const RgbPixels& image, std::vector<Rgb>& palette, std::vector<uint8_t>& rows) {
    rows.reserve(static_cast<std::size_t>(image.width + 1) *
                 static_cast<std::size_t>(image.height));
    std::size_t last = 0;  // neighbouring pixels mostly share a colour
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            // The size test comes first because the palette is empty at the first pixel, when
            // palette[0] must not be read.
            if (last >= palette.size() || palette[last] != c) {
                last = 0;
                while (last < palette.size() && palette[last] != c) ++last;
                if (last == palette.size()) {
                    // An index has to fit one byte: 256 colours use 0 to 255, and the next new
                    // colour ends the attempt.
                    if (palette.size() == 256) return false;
                    palette.push_back(c);
                }
            }
            rows.push_back(static_cast<uint8_t>(last));
        }
    }
    return true;
}

// The same rows with two 4-bit indices per byte (left pixel in the high nibble).
std::vector<uint8_t> packNibbles(const std::vector<uint8_t>& rows, int width, int height) {
    const std::size_t inRow = static_cast<std::size_t>(width) + 1;
    std::vector<uint8_t> packed;
    packed.reserve((static_cast<std::size_t>(width + 1) / 2 + 1) *
                   static_cast<std::size_t>(height));
    for (std::size_t row = 0; row < rows.size(); row += inRow) {
        packed.push_back(rows[row]);  // filter byte
        for (std::size_t x = 1; x < inRow; x += 2) {
            // With an odd width the last byte has no right pixel. For width 3, inRow is 4, so at x
            // = 3 the low nibble becomes 0.
            const uint8_t right = x + 1 < inRow ? rows[row + x + 1] : 0;
            // Indices 2 and 5 become 0x25. This needs every index below 16, which the caller
            // ensures by packing only palettes of up to 16 colours.
            packed.push_back(static_cast<uint8_t>(rows[row + x] << 4 | right));
        }
    }
    return packed;
}

std::vector<uint8_t> header(const RgbPixels& image, uint8_t bits) {
    std::vector<uint8_t> h;
    put32(h, static_cast<uint32_t>(image.width));
    put32(h, static_cast<uint32_t>(image.height));
    h.insert(h.end(), {bits, 3, 0, 0, 0});  // palette, deflate, no filter set, no interlace
    return h;
}

}  // namespace

std::vector<uint8_t> encodeIndexedPng(const RgbPixels& image) {
    std::vector<Rgb> palette;
    std::vector<uint8_t> rows;
    if (!image.valid() || !indexPixels(image, palette, rows)) return {};
    const uint8_t bits = palette.size() <= 16 ? 4 : 8;
    if (bits == 4) rows = packNibbles(rows, image.width, image.height);
    const std::vector<uint8_t> idat = zlibStream(rows);
    if (idat.empty()) return {};

    std::vector<uint8_t> plte;
    for (Rgb c : palette)
        plte.insert(plte.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c)});
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(out, "IHDR", header(image, bits));
    chunk(out, "PLTE", plte);
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace korvel::graphics

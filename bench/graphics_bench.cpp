// Decoders and picture files on full-size inputs; each decoder should stay well under 1 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "graphics/charset_view.h"
#include "graphics/image_files.h"
#include "graphics/jpeg_writer.h"
#include "graphics/picture_decoders.h"
#include "platform/dialogs.h"

namespace {

using namespace korvel::graphics;

std::vector<uint8_t> randomBytes(std::size_t n) {
    std::mt19937 rng(7);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// A full Koala screen in literal runs of 127 bytes: the most records and bytes to read.
std::vector<uint8_t> koalaLiteral(uint8_t type) {
    // A 27-byte header, zero except for the bytes set below; the runs start right behind it.
    std::vector<uint8_t> f(27, 0);
    f[0] = 0xFF;
    f[1] = 0x80;
    f[7] = type;
    const std::vector<uint8_t> data = randomBytes(7680);
    // 127 is the longest run, as 0x80 + 127 = 0xFF just fits the length byte. 7680 bytes make 60
    // full runs and one of 60 bytes (0xBC), so the file has 27 + 61 + 7680 = 7768 bytes.
    for (std::size_t i = 0; i < data.size(); i += 127) {
        const std::size_t n = std::min<std::size_t>(127, data.size() - i);
        f.push_back(static_cast<uint8_t>(0x80 + n));
        f.insert(f.end(), data.begin() + static_cast<long>(i),
                 data.begin() + static_cast<long>(i + n));
    }
    return f;
}

// Everything a decoder draws into or reports to. t is built from the members above it and so must
// come last.
struct Target {
    PixelSurface surface{320, 192};
    Palette palette;
    korvel::lang::Sprache sprache;
    korvel::platform::SilentDialogs dialogs;
    StatusTexts status;
    PictureTarget t{surface, palette, sprache, dialogs, status};
};

// The decoder is a template argument, so each benchmark gets its own instance of the loop. One
// Target serves all passes, which keeps its construction out of the timing.
template <void (*Decoder)(std::span<const uint8_t>, int32_t, PictureTarget&)>
void runDecoder(benchmark::State& state, const std::vector<uint8_t>& file) {
    Target tg;
    for (auto _ : state) {
        // Decoders take the index of the last byte, not the size: 7679 for a file of 7680 bytes.
        Decoder(file, static_cast<int32_t>(file.size()) - 1, tg.t);
        benchmark::DoNotOptimize(tg.surface.pixels().data());
    }
}

void BM_Graphics8(benchmark::State& s) {
    runDecoder<COLOR8BILD>(s, randomBytes(7680));
}
void BM_Graphics15(benchmark::State& s) {
    runDecoder<COLOR15BILD>(s, randomBytes(7684));
}
void BM_Gtia(benchmark::State& s) {
    runDecoder<COLOR10BILD>(s, randomBytes(7680));
}
void BM_KoalaVertical(benchmark::State& s) {
    runDecoder<PACKBILD>(s, koalaLiteral(1));
}
void BM_KoalaHorizontal(benchmark::State& s) {
    runDecoder<PACKBILD>(s, koalaLiteral(2));
}

void BM_CharsetMulticolour(benchmark::State& state) {
    const std::vector<uint8_t> font = randomBytes(1024);
    PixelSurface s(CHARSET_WIDTH, CHARSET_HEIGHT);
    Palette p;
    for (auto _ : state) {
        // 1023 is again the last index, here of a font of 128 characters of 8 bytes.
        ZEIGECOLORZS(font, 1023, s, p);
        benchmark::DoNotOptimize(s.pixels().data());
    }
}

PixelSurface decodedPicture() {
    Target tg;
    const std::vector<uint8_t> file = randomBytes(7684);
    COLOR15BILD(file, 7683, tg.t);
    // Returns a copy of the surface, which outlives the local Target that the decoder drew
    // through.
    return tg.surface;
}

void BM_Png(benchmark::State& state) {
    const PixelSurface pic = decodedPicture();
    // Decoding is done before the loop, but pixelsOf() is timed together with the encoder, here
    // and in BM_Jpeg. The picture comes from random bytes, so it has little regularity for PNG to
    // compress.
    for (auto _ : state) benchmark::DoNotOptimize(encodePng(pixelsOf(pic)));
}

void BM_Jpeg(benchmark::State& state) {
    const PixelSurface pic = decodedPicture();
    for (auto _ : state) benchmark::DoNotOptimize(encodeJpeg(pixelsOf(pic)));
}

}  // namespace

// Registered outside the unnamed namespace, whose functions are still visible in the rest of this
// source file.
BENCHMARK(BM_Graphics8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Graphics15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gtia)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KoalaVertical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KoalaHorizontal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharsetMulticolour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Png)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Jpeg)->Unit(benchmark::kMicrosecond);

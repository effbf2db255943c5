// File kinds told from the bytes: one generated file of every kind and of the readings that
// share a size (screen dumps without colour registers).
#include "viewers/file_kind.h"

#include <gtest/gtest.h>

#include "generator_fixture.h"
#include "support/basic_tokenizer.h"

namespace korvel::test {
namespace {

using viewers::FileKind;
using viewers::KindFacts;
using viewers::PictureLayout;

// Whole copies of the pattern are appended until there are at least n bytes, then resize cuts the
// surplus. With n above 0 the pattern must not be empty, or the loop would never end.
Bytes repeated(std::size_t n, std::initializer_list<uint8_t> pattern) {
    Bytes out;
    while (out.size() < n) out.insert(out.end(), pattern.begin(), pattern.end());
    out.resize(n);
    return out;
}

// 128 glyphs whose strokes run through several rows, as in a font.
Bytes font(std::size_t characters) {
    Bytes out;
    for (std::size_t c = 0; c < characters; ++c) {
        // The OR keeps the two middle bits set, so a stroke is never blank, and the cast keeps the
        // low byte. For c = 7, 259 | 0x18 is 0x11B, stored as 0x1B.
        const auto stroke = static_cast<uint8_t>(c * 37 | 0x18);
        // Eight bytes per character, blank at top and bottom: font(128) is 1024 bytes long and
        // font(32) 256.
        out.insert(out.end(), {0x00, stroke, stroke, stroke, 0x7E, stroke, stroke, 0x00});
    }
    return out;
}

// A linear congruential generator with a fixed seed, so the bytes are the same on each run and a
// failure can be repeated. Unsigned overflow wraps by definition.
Bytes pseudoRandom(std::size_t n) {
    Bytes out(n);
    uint32_t x = 12345;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after very short
        // periods.
        b = static_cast<uint8_t>(x >> 16);
    }
    return out;
}

struct Case {
    const char* name;
    Bytes bytes;
    FileKind kind;
    double confidence;
};

std::vector<Case> cases() {
    Bytes gr15 = repeated(7680, {0x55, 0xAA, 0x00, 0x5A});
    gr15.insert(gr15.end(), {0x00, 0x28, 0xCA, 0x94});
    // loadFile gives 2 + 4 + 100 = 106 bytes. Cut to 50, the file holds 44 data bytes while its
    // segment header still promises 100.
    Bytes cut = loadFile({{0x2000, Bytes(100, 0xEA)}});
    cut.resize(50);
    Bytes koala = {0xFF, 0x80, 0xC9, 0xC7, 0x1A, 0x0D, 0x0A, 0x01, 0x00};
    // The nine bytes above stay in front; resize fills only the 591 after them.
    koala.resize(600, 0x07);
    Bytes fontAfterFfff = font(32);
    // With FF FF in front the glyphs also read as a load file: a segment $1818-$187E of 103 bytes,
    // then at byte 109 a header with start $F9F9 and end $0000, which cannot be a segment.
    fontAfterFfff[0] = fontAfterFfff[1] = 0xFF;
    return {
        {"empty", {}, FileKind::Empty, 1.0},
        {"load file", loadFile({{0x2000, {0x60}}, {0x02E2, {0x00, 0x20}}, {0x02E0, {0x00, 0x20}}}),
         FileKind::LoadFile, 1.0},
        {"load file cut short", cut, FileKind::LoadFile, 0.5},
        {"Atari BASIC", tokenizeBasic({"10 PRINT \"HI\"", "20 GOTO 10"}), FileKind::AtariBasic,
         1.0},
        {"Turbo-BASIC XL", tokenizeBasic({"10 PROC X", "20 ENDPROC"}), FileKind::TurboBasic, 1.0},
        {"ATASCII text", repeated(300, {'H', 'E', 'L', 'L', 'O', 0x9B}), FileKind::Text, 1.0},
        {"PC text", repeated(300, {'H', 'I', 0x0D, 0x0A}), FileKind::Text, 1.0},
        {"Graphics 15 with colours", gr15, FileKind::Picture, 0.9},
        {"Koala", koala, FileKind::Picture, 0.95},
        {"font", font(128), FileKind::Charset, 0.9},
        {"partial font starting FF FF", fontAfterFfff, FileKind::Charset, 0.5},
        {"data", pseudoRandom(5000), FileKind::Data, 1.0},
        {"counting pattern of a test disk", repeated(256, {'A', '2', '5', '6', ' ', ' ', ' ', 0}),
         FileKind::Data, 1.0},
    };
}

TEST(FileKind, EveryKindFromItsBytes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const KindFacts k = viewers::detectFileKind(c.bytes);
        EXPECT_EQ(k.kind, c.kind);
        // The confidences are compared as exact values, so a change to the detector's weights has
        // to be repeated in the table.
        EXPECT_DOUBLE_EQ(k.confidence, c.confidence);
    }
}

TEST(FileKind, FactsOfEachKind) {
    // The higher segment comes first in the file, so firstAddress has to be the lowest address,
    // not the first one met. All four segments are counted, the two vectors included.
    const KindFacts load = viewers::detectFileKind(loadFile(
        {{0x3000, {0x60}}, {0x2000, {0x60}}, {0x02E2, {0x00, 0x30}}, {0x02E0, {0x00, 0x20}}}));
    EXPECT_EQ(load.segments, 4);
    EXPECT_EQ(load.firstAddress, 0x2000);  // the vector segments stay out of the range
    EXPECT_EQ(load.lastAddress, 0x3000);
    EXPECT_TRUE(load.init);
    EXPECT_EQ(load.run, 0x2000);

    const KindFacts pc = viewers::detectFileKind(repeated(300, {'H', 'I', 0x0D, 0x0A}));
    EXPECT_TRUE(pc.crlf);
    EXPECT_EQ(viewers::detectFileKind(repeated(300, {'H', 'I', 0x0A})).eol, 0x0A);

    Bytes real = repeated(9600, {0x55, 0x00});
    // 9600 bytes are 240 rows of 40; the four bytes after them make the difference between a dump
    // with colour registers and one without.
    real.insert(real.end(), {0x00, 0x72, 0x72, 0x72});
    const KindFacts tall = viewers::detectFileKind(real);
    EXPECT_EQ(tall.layout, PictureLayout::Gr15);
    EXPECT_EQ(tall.rows, 240);
    EXPECT_TRUE(tall.colourRegisters);

    EXPECT_EQ(viewers::detectFileKind(font(64)).characters, 64);
}

// A 7680-byte dump fits Graphics 8, 15 and 9 alike: the pixel pattern picks one, unsure.
TEST(FileKind, ScreenDumpsWithoutColoursAreGuessedFromTheirPixels) {
    struct Dump {
        Bytes bytes;
        PictureLayout layout;
    };
    // 0x55 and 0xAA repeat one bit pair through the byte, 0x33 and 0x77 repeat only their half
    // bytes, and the random bytes do neither.
    const Dump dumps[] = {
        {repeated(7680, {0x55, 0x00, 0xAA, 0x96}), PictureLayout::Gr15},
        {repeated(7680, {0x33, 0x77, 0x00, 0x96}), PictureLayout::Gr9},
        {pseudoRandom(7680), PictureLayout::Gr8},
    };
    for (const Dump& d : dumps) {
        const KindFacts k = viewers::detectFileKind(d.bytes);
        EXPECT_EQ(k.kind, FileKind::Picture);
        EXPECT_EQ(k.layout, d.layout);
        EXPECT_EQ(k.rows, 192);
        // Only an upper bound is checked, so the weight of a guess may change as long as it stays
        // below certainty.
        EXPECT_LT(k.confidence, 1.0);
    }
}

}  // namespace
}  // namespace korvel::test

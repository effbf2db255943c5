// Text reading with unpacking and conversion, the segment table of load files, file classes.
#include <gtest/gtest.h>

#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
using Bytes = std::vector<uint8_t>;
// The signature that switches LESETEXT to unpacking. Without it at the start of a file, 0x7E and
// 0x7F are ordinary characters.
const Bytes KENNUNG = {0xFF, 0xF0, 0xE1, 0xE3, 0xEB, 0xFE};

Bytes packed(const Bytes& payload) {
    Bytes b = KENNUNG;
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// LESETEXT of a file holding `content`; the converted bytes.
Bytes readText(const Bytes& content, uint8_t eol = 155) {
    DiskFixture f;
    DiskImageBuilder b;
    uint16_t start = b.addFile("T", "TXT", content);
    // A fatal assertion needs a void function, so a failed open is recorded here and the helper
    // goes on.
    EXPECT_TRUE(f.open(b));
    // Set between opening and reading, because the conversion runs inside LESETEXT. The default
    // 155 is 0x9B, the Atari end-of-line code.
    f.disk.EOLC = eol;
    int32_t last = f.disk.LESETEXT(start);
    return {f.disk.APUFFER.begin(), f.disk.APUFFER.begin() + last + 1};
}

// Takes the first vector by value, so it can be extended without changing the caller's.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes repeat(const Bytes& unit, std::size_t times) {
    Bytes out;
    for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}
}  // namespace

// After 0x7E, the low six bits of the next byte are a length, its top two bits the high part of a
// distance, and the third byte the low part. So 7E 41 02 copies 1 byte from 256 + 2 = 258 back.
// The source may overlap the output: 7E 03 01 after x adds xxx. After 0x7F come a count and the
// byte to repeat. A zero second byte means the code itself. Conversion follows unpacking, which is
// why a literal 0x7E ends up as a dot.
TEST(TextReader, PackedAndPlainTexts) {
    struct Case {
        const char* what;
        Bytes content, text;
    } cases[] = {
        {"back-reference repeats the pattern",
         packed({'A', 'B', 0x7E, 0x02, 0x02}),
         {'A', 'B', 'A', 'B'}},
        {"7E 00 is a literal ~ (shown as .)", packed({0x7E, 0x00, 'A'}), {'.', 'A'}},
        {"run of five", packed({0x7F, 0x05, 0x41, 'B'}), {'A', 'A', 'A', 'A', 'A', 'B'}},
        {"7F 00 is a literal 7F (a tab)", packed({0x7F, 0x00, 'B'}), {0x09, 'B'}},
        {"back-reference then run",
         packed({'x', 0x7E, 0x03, 0x01, 0x7F, 0x02, 'y'}),
         {'x', 'x', 'x', 'x', 'y', 'y'}},
        {"distance 258 uses the high bits",
         packed(cat(cat({'b'}, repeat({'a'}, 257)), {0x7E, 0x41, 0x02})),
         cat(cat({'b'}, repeat({'a'}, 257)), {'b'})},
        {"plain text keeps its codes",
         {'A', 0x7E, 0x02, 0x02, 0x7F, 0x05, 0x41},
         {'A', '.', '.', '.', 0x09, '.', 'A'}},
        {"reference before the start adds nothing",
         packed({'A', 0x7E, 0x05, 0x09, 'B'}),
         {'A', 'B'}},
        {"7E at the end stays", packed({'A', 0x7E}), {'A', '.'}},
        {"7F at the end stays", packed({'A', 0x7F}), {'A', 0x09}},
        {"run without its byte stays", packed({'A', 0x7F, 0x03}), {'A', 0x09, '.'}},
        {"signature alone is an empty text", KENNUNG, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readText(c.content), c.text) << c.what;
}

TEST(TextReader, ExpansionStopsAtTheBufferEnd) {
    // 200 runs of 255 would make 51000 bytes, so a run has to be cut in the middle when the 32768
    // bytes are full.
    auto runs = readText(packed(repeat({0x7F, 0xFF, 'R'}, 200)));
    EXPECT_EQ(runs.size(), std::size_t(disk::PUFF_MAX));
    // Each reference copies 63 bytes from 2 back, in all 2 + 700 * 63 = 44102. A stands at even
    // and B at odd indexes, so index 32767 must be B, which shows that the copy stays in step up
    // to the cut.
    auto refs = readText(packed(cat({'A', 'B'}, repeat({0x7E, 0x3F, 0x02}, 700))));
    EXPECT_EQ(refs.size(), std::size_t(disk::PUFF_MAX));
    EXPECT_EQ(refs.back(), 'B');
}

// Sector 11 links to itself and its 41 codes add no text, so a full buffer can never end this
// read. The loop needs a bound that does not depend on output.
TEST(TextReader, LoopingPackedChainThatAddsNothingEnds) {
    DiskFixture f;
    DiskImageBuilder b;
    b.poke(10, 0, {0xFF, 0xF0, 0xE1, 0xE3, 0xEB, 0xFE, 'A'});
    b.setLink(10, 11, 7);
    for (int32_t i = 0; i < 123; i += 3) b.poke(11, i, {0x7E, 0x40, 0x01});  // length 0
    b.setLink(11, 11, 123);
    ASSERT_TRUE(f.open(b));
    // The one A before the loop is kept, so the last index is 0 and not -1.
    EXPECT_EQ(f.disk.LESETEXT(10), 0);
    EXPECT_EQ(f.disk.APUFFER[0], 'A');
}

// Inverse codes lose their top bit between 0xA0, which gives 0x20, and 0xFA, which gives 0x7A. The
// neighbours 0x9F and 0xFB become dots, and so does 0x8A: it is not taken for an inverse 0x0A,
// which has a character of its own.
TEST(TextReader, KonvertTable) {
    struct Case {
        uint8_t in, out;
    } cases[] = {
        {0x41, 0x41}, {0xC1, 0x41}, {0x20, 0x20}, {0x7A, 0x7A}, {0x9B, 0x0D}, {0x09, 0x09},
        {0x0A, 0x81}, {0x0B, 0x84}, {0x0C, 0x99}, {0x0F, 0x94}, {0x10, 0x9A}, {0x7B, 0x8E},
        {0x7D, 0x0C}, {0x7F, 0x09}, {0x00, '.'},  {0x7C, '.'},  {0x7E, '.'},  {0xFB, '.'},
        {0xFF, '.'},  {0x9F, '.'},  {0xA0, 0x20}, {0xFA, 0x7A}, {0x8A, '.'},
    };
    for (const auto& c : cases) EXPECT_EQ(readText({c.in}), Bytes{c.out}) << int(c.in);
    // Another end-of-line code: LF ends lines instead of meaning "ü"; an inverse EOLC never
    // matches because inverse video is cleared first.
    EXPECT_EQ(readText({0x0A, 0x9B}, 0x0A), (Bytes{0x0D, '.'}));
    EXPECT_EQ(readText({0xC1}, 0xC1), Bytes{'A'});
}

TEST(Segments, LoadFileSegments) {
    DiskFixture f;
    auto& d = f.disk;
    // Two 0xFF, then for each segment its start and end address, low byte first, and its data. The
    // end is inclusive, so 0x2000 to 0x2003 takes indexes 6 to 9 and the next header starts at 10.
    const Bytes file = {0xFF, 0xFF, 0x00, 0x20, 0x03, 0x20, 1,    2,
                        3,    4,    0xE0, 0x02, 0xE1, 0x02, 0x00, 0x20};
    std::copy(file.begin(), file.end(), d.APUFFER.begin());
    // Works on APUFFER alone, so no disk is opened. The argument is the last index, 15 for 16
    // bytes.
    ASSERT_TRUE(d.LESESEGM(15));
    EXPECT_EQ(d.SEG_MAX, 2);
    EXPECT_EQ(d.SEGMENTE[0].START, 0x2000);
    EXPECT_EQ(d.SEGMENTE[0].ENDE, 0x2003);
    EXPECT_EQ(d.SEGMENTE[0].BYTENR, 6);
    EXPECT_EQ(d.SEGMENTE[1].START, 0x02E0);
    EXPECT_EQ(d.SEGMENTE[1].BYTENR, 14);
    // SEG_MAX is both the number of segments and the index of the closing row, whose START is 0.
    EXPECT_EQ(d.SEGMENTE[2].START, 0);
}

TEST(Segments, RepeatedHeaderBackwardsSegmentAndNoHeader) {
    DiskFixture f;
    auto& d = f.disk;
    // The second 0xFF 0xFF, at indexes 7 and 8, is a repeated header and must be skipped. The
    // addresses then stand at 9 to 12 and the data at 13. Read as an address it would give a start
    // of 0xFFFF.
    const Bytes file = {0xFF, 0xFF, 0x00, 0x30, 0x00, 0x30, 9,    0xFF, 0xFF, 0x10,
                        0x30, 0x10, 0x30, 8,    0x00, 0x40, 0xFF, 0x3F, 0,    0};
    std::copy(file.begin(), file.end(), d.APUFFER.begin());
    ASSERT_TRUE(d.LESESEGM(static_cast<int32_t>(file.size()) - 1));
    EXPECT_EQ(d.SEG_MAX, 2);  // the third segment ends below its start
    EXPECT_EQ(d.SEGMENTE[1].START, 0x3010);
    EXPECT_EQ(d.SEGMENTE[1].BYTENR, 13);
    // Breaks the header at the start of the file. The call must refuse before it touches the
    // table, so the previous result stays.
    d.APUFFER[1] = 0xFE;
    EXPECT_FALSE(d.LESESEGM(19));
    EXPECT_EQ(d.SEG_MAX, 2);  // unchanged
}

TEST(Segments, TableHoldsAt127SegmentsAndAnEndMark) {
    DiskFixture f;
    auto& d = f.disk;
    d.APUFFER[0] = d.APUFFER[1] = 0xFF;
    for (int32_t i = 0; i < 200; ++i) {
        // Each segment takes four address bytes and one data byte, hence the step of 5. Only the
        // high address bytes are set; the low ones rely on a buffer that is still zero.
        int32_t k = 2 + 5 * i;  // one-byte segments at 0x1000
        d.APUFFER[k + 1] = d.APUFFER[k + 3] = 0x10;
    }
    ASSERT_TRUE(d.LESESEGM(2 + 5 * 200 - 1));
    // Of the 200 segments 127 are kept, because row 127 is needed for the end mark.
    EXPECT_EQ(d.SEG_MAX, 127);
    EXPECT_EQ(d.SEGMENTE[127].START, 0);
    EXPECT_TRUE(d.LESESEGM(disk::PUFF_MAX + 500));  // an index past the buffer is cut
}

// The comparison respects case, so com is a plain data file, and ignores trailing blanks, so the
// padded C still matches. An extension of blanks alone counts as a data file.
TEST(FileTypes, ClassesByExtension) {
    DiskFixture f;
    struct Case {
        const char* ext;
        const char* de;
    } cases[] = {
        {"C", "Quelltext"},   {"BAS", "Atari-Basic-File"}, {"XYZ", "Datenfile"},
        {"", "Datenfile"},    {"COM", "Binärfile"},        {"TXT", "Textfile"},
        {"MIC", "Bildfile"},  {"FNT", "Zeichensatz"},      {"com", "Datenfile"},
        {"   ", "Datenfile"}, {"C  ", "Quelltext"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.disk.FILETYP(c.ext), c.de) << c.ext;
    f.sprache.SPX = 2;
    EXPECT_EQ(f.disk.FILETYP("XYZ"), "Data file");
    // The extension lists can be changed while running and are read on each call, so XYZ changes
    // its class at once.
    f.disk.EXT.EXT_TXT = "XYZ";
    EXPECT_EQ(f.disk.FILETYP("XYZ"), "Text file");
}

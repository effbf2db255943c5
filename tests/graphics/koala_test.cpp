// Koala pictures: header, colour registers, records and placement.
#include <gtest/gtest.h>

#include <random>

#include "graphics/picture_decoders.h"
#include "picture_fixture.h"

namespace korvel::graphics {
namespace {

using test::koalaFile;
using test::PictureFixture;

// Builds Koala files from a compression type, a list of records and four colour registers, decodes
// them and reads the drawn values back through the palette. Most tests use horizontal order, where
// consecutive bytes lie side by side and are easy to compare; separate tests pin down where each
// order puts its bytes. The end of the file covers unknown types, random input and a buffer
// holding far more data than the screen.
constexpr uint8_t VERTICAL = 1, HORIZONTAL = 2;

// The two-bit value drawn at screen pixel (x, y), read back through the palette.
int valueAt(const PictureFixture& f, int x, int y) {
    // The first match wins, so entries 0-3 must differ for the result to be clear; -1 means a
    // colour outside these four.
    for (int v = 0; v < 4; ++v)
        if (f.at(x, y) == f.pal(v)) return v;
    return -1;
}

// The four pixel values of the data byte drawn at (x, y).
std::array<int, 4> byteAt(const PictureFixture& f, int x, int y) {
    // Every value is two pixels wide, so one sample per pair is enough. x must be the left edge of
    // a byte, a multiple of 8.
    return {valueAt(f, x, y), valueAt(f, x + 2, y), valueAt(f, x + 4, y), valueAt(f, x + 6, y)};
}

using Quad = std::array<int, 4>;
// Reads the same for an undrawn byte and for a drawn zero byte.
constexpr Quad BG = {0, 0, 0, 0};

TEST(Koala, HeaderColoursAndStatus) {
    PictureFixture f;
    f.decode(PACKBILD, koalaFile(VERTICAL, {}, 0x94, 0x36, 0xC8, 0x0F));
    EXPECT_EQ(f.pal(0), 0x000080u);
    EXPECT_EQ(f.pal(1), 0xFF0000u);
    EXPECT_EQ(f.pal(2), 0x00FF00u);
    EXPECT_EQ(f.pal(3), 0xFFFFFFu);
    EXPECT_EQ(f.at(160, 100), 0x000080u);
    EXPECT_EQ(f.status.format, "Koala-Illustrator (4 Farben)");
    EXPECT_EQ(f.status.width, "160 Spalten");
    EXPECT_EQ(f.status.height, "192 Zeilen");
    EXPECT_EQ(f.status.compression, "vertikal komprimiert");
    f.decode(PACKBILD, koalaFile(HORIZONTAL, {}));
    EXPECT_EQ(f.status.compression, "horizontal komprimiert");
}

TEST(Koala, WithoutFileColoursThePaletteStays) {
    PictureFixture f;
    f.palette.F_RD = false;
    const auto before = f.palette.PALETTE;
    // The register byte 0x94 would turn entry 0 navy if the flag were ignored; the single record
    // draws one byte of value 3.
    f.decode(PACKBILD, koalaFile(HORIZONTAL, {0x01, 0xFF}, 0x94));
    EXPECT_EQ(f.palette.PALETTE, before);
    EXPECT_EQ(f.at(0, 0), before[3]);
}

// Each expected row ends with a background byte, which shows that the records drew nothing
// further.
struct RecordCase {
    const char* name;
    std::vector<uint8_t> records;
    std::vector<Quad> row0;  // the data bytes expected at x = 0, 8, 16, ... of row 0
};

// GoogleTest finds this by overload and prints the case name instead of the raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class KoalaRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(KoalaRecords, DrawTheExpectedBytes) {
    const RecordCase& c = GetParam();
    PictureFixture f;
    f.decode(PACKBILD, koalaFile(HORIZONTAL, c.records));
    for (std::size_t i = 0; i < c.row0.size(); ++i)
        EXPECT_EQ(byteAt(f, static_cast<int>(8 * i), 0), c.row0[i]) << "byte " << i;
}

// Named after the byte they stand for: 0x11 is 00 01 00 01, so its values are 0, 1, 0, 1.
const Quad V55 = {1, 1, 1, 1}, V11 = {0, 1, 0, 1}, V22 = {0, 2, 0, 2}, V33 = {0, 3, 0, 3};
const Quad VAA = {2, 2, 2, 2}, VFF = {3, 3, 3, 3};

// A count of 1-127 repeats the next byte; with the top bit set, the low seven bits count literal
// bytes. A zero opens the long form, whose count is two bytes, high byte first, cut to 13 bits:
// 0x2005 & 0x1FFF = 5 copies. 0x80 has a literal count of zero: it skips one byte and makes the
// following long form literal, so 0x55 and 0xAA are drawn once each.
INSTANTIATE_TEST_SUITE_P(
    Cases, KoalaRecords,
    ::testing::Values(
        RecordCase{
            "LongFormUsesLow13Bits", {0x00, 0x20, 0x05, 0x55}, {V55, V55, V55, V55, V55, BG}},
        RecordCase{"Literal", {0x83, 0x11, 0x22, 0x33}, {V11, V22, V33, BG}},
        RecordCase{"Repeat", {0x03, 0x11}, {V11, V11, V11, BG}},
        RecordCase{"Count128SkipsOneByteAndMakesTheLongFormLiteral",
                   {0x80, 0xFF, 0x00, 0x00, 0x02, 0x55, 0xAA, 0x01, 0xFF},
                   {V55, VAA, VFF, BG}},
        RecordCase{"LongFormAfterACompletedLiteralRepeats",
                   {0x81, 0x11, 0x00, 0x00, 0x02, 0x22, 0x01, 0x33},
                   {V11, V22, V22, V33, BG}},
        RecordCase{"ALiteralCutByTheFileEndDrawsWhatIsThere", {0x84, 0x11, 0x22}, {V11, V22, BG}},
        RecordCase{"ALongFormCutByTheFileEndDrawsNothing", {0x01, 0x11, 0x00, 0x00}, {V11, BG}},
        RecordCase{"ARecordStartingAtTheLastByteIsNotRead", {0x01, 0x11, 0x05}, {V11, BG}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Koala, VerticalColumnsFillEvenRowsThenOddRows) {
    PictureFixture f;
    // 96 bytes fill rows 0, 2, ..., 190; the 97th lands on row 1; 94 more fill rows 3..189;
    // the 192nd is row 191 and the 193rd starts the next column at row 0.
    f.decode(PACKBILD,
             koalaFile(VERTICAL, {0x60, 0x55, 0x01, 0xAA, 0x5E, 0x55, 0x01, 0xFF, 0x01, 0xAA}));
    EXPECT_EQ(byteAt(f, 0, 0), V55);
    EXPECT_EQ(byteAt(f, 0, 190), V55);
    EXPECT_EQ(byteAt(f, 0, 1), VAA);
    EXPECT_EQ(byteAt(f, 0, 3), V55);
    EXPECT_EQ(byteAt(f, 0, 189), V55);
    EXPECT_EQ(byteAt(f, 0, 191), VFF);
    EXPECT_EQ(byteAt(f, 8, 0), VAA);
    // The second column received a single byte, and its odd rows would only be reached after 96
    // bytes.
    EXPECT_EQ(byteAt(f, 8, 1), BG);
    EXPECT_EQ(byteAt(f, 8, 2), BG);
}

TEST(Koala, HorizontalRowsHold40Bytes) {
    PictureFixture f;
    // 0x28 is 40, exactly one row, so the next record begins at x 0 of row 1.
    f.decode(PACKBILD, koalaFile(HORIZONTAL, {0x28, 0x55, 0x01, 0xAA}));
    EXPECT_EQ(byteAt(f, 312, 0), V55);
    EXPECT_EQ(byteAt(f, 0, 1), VAA);
    EXPECT_EQ(byteAt(f, 8, 1), BG);
}

TEST(Koala, UnknownCompressionTypeIsReportedAndNothingDrawn) {
    // Only types 1 and 2 are known; the values tried lie on both sides of them.
    for (uint8_t type : {0, 3, 0xFF}) {
        PictureFixture f;
        // The fill colour and the old status text show that the type is checked before anything is
        // painted or reported.
        f.surface.fill(0x123456);
        f.status.format = "before";
        f.decode(PACKBILD, koalaFile(type, {0x01, 0xFF}));
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].text, "unbekanntes Bildformat");
        EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Error);
        EXPECT_EQ(f.dialogs.messages[0].buttons, platform::Buttons::Ok);
        EXPECT_EQ(f.at(0, 0), 0x123456u);
        EXPECT_EQ(f.status.format, "before");
    }
    PictureFixture shortFile;  // too short to hold the compression type
    // The type is at index 7, beyond these four bytes, and the file gets the same message.
    shortFile.decode(PACKBILD, {0xFF, 0x80, 0, 0});
    EXPECT_EQ(shortFile.dialogs.messages.size(), 1u);
}

TEST(Koala, AnyFileDecodesWithoutFault) {
    // The fixed seed makes every run use the same files.
    std::mt19937 rng(4);
    for (int n = 0; n < 400; ++n) {
        std::vector<uint8_t> file(static_cast<std::size_t>(rng() % 300));
        for (auto& b : file) b = static_cast<uint8_t>(rng());
        // Alternates the two valid types so that files long enough get past the type check and
        // reach the record reader.
        if (file.size() > 7) file[7] = static_cast<uint8_t>(1 + n % 2);
        PictureFixture f;
        f.decode(PACKBILD, file);
    }
    // The longest counts over the biggest buffer still end once the screen is full.
    std::vector<uint8_t> big = koalaFile(VERTICAL, {});
    while (big.size() < 32769) big.insert(big.end(), {0x00, 0x1F, 0xFF, 0x55});
    // Records are appended four bytes at a time and may overshoot, so the buffer is cut to size.
    big.resize(32769);
    PictureFixture f;
    f.decode(PACKBILD, big);
    // The count 0x1FFF is 8191, more than the 40 * 192 = 7680 bytes on screen, so the first record
    // alone reaches this last byte.
    EXPECT_EQ(byteAt(f, 312, 191), V55);
}

}  // namespace
}  // namespace korvel::graphics

/*
 * Builds the bytes of sample files in memory: texts, a tokenized program, a load file, raw
 * pictures and fonts. Each public function starts from an empty or zeroed buffer and returns it by
 * value, so calls are independent and can come in any order. They share constants and small
 * helpers but no changing state. The glyph table feeds both the picture with the word in it and
 * the one-colour font, so an edit to a glyph shows in both. Packing takes two passes, and the
 * program is tokenized before its header because the header holds addresses derived from the line
 * sizes.
 */
#include "demo_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace korvel::samples {

namespace {

constexpr uint8_t ATASCII_EOL = 155;
constexpr int SCREEN_BYTES = 7680;  // 40 bytes x 192 lines of every full-screen mode

// Digits and capital letters, 7 rows of 5 pixels (bit 4 leftmost).
constexpr std::array<std::array<uint8_t, 7>, 36> GLYPHS = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
}};

// Row `row` (0-6) of character c (a digit or capital letter), 0 for anything else.
uint8_t glyphRow(char c, int row) {
    // Digits take entries 0-9 and letters follow from 10, so "K" is entry 20. The row is not
    // checked here: callers must keep it within 0-6, as both do before calling.
    if (c >= '0' && c <= '9') return GLYPHS[static_cast<std::size_t>(c - '0')][row];
    if (c >= 'A' && c <= 'Z') return GLYPHS[static_cast<std::size_t>(c - 'A' + 10)][row];
    return 0;
}

// Atari floating point: excess-64 exponent of 100, five BCD mantissa bytes (integers < 100).
std::array<uint8_t, 6> bcd(int value) {
    // Exponent 0x40 means 100 to the power 0, so the first mantissa byte is the whole value: 10
    // gives 40 10 00 00 00 00. From 100 on, the tens no longer fit a decimal digit.
    return {0x40, static_cast<uint8_t>((value / 10) << 4 | (value % 10)), 0, 0, 0, 0};
}

void append(Bytes& out, std::initializer_list<uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendNumber(Bytes& out, int value) {
    out.push_back(0x0E);  // numeric constant
    const auto b = bcd(value);
    out.insert(out.end(), b.begin(), b.end());
}

void appendString(Bytes& out, std::string_view text) {
    out.push_back(0x0F);  // string constant
    // The length is a single byte, so a string constant can hold at most 255 characters.
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// One tokenized line with a single statement: number, length, statement end, token, data.
Bytes basicLine(uint16_t number, uint8_t statement, const Bytes& data) {
    const auto length = static_cast<uint8_t>(5 + data.size());
    Bytes line = {static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8), length,
                  length, statement};
    line.insert(line.end(), data.begin(), data.end());
    return line;
}

// Low byte first, as the 6502 stores addresses. It overwrites two bytes that must already exist;
// it does not grow the buffer.
void putWord(Bytes& out, std::size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Run-length stage of the packer: runs of 4 or more become 7F n b, a literal 7F becomes 7F 00.
Bytes runLengths(const Bytes& text) {
    // The cap of 255 keeps the count in one byte: 300 equal "A" bytes become 7F FF 41 and then 7F
    // 2D 41 for the other 45. As a run's count is at least 4, 7F 00 can only mean a literal 7F.
    Bytes out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i] && run < 255) ++run;
        if (run >= 4) {
            append(out, {0x7F, static_cast<uint8_t>(run), text[i]});
            i += run;
            continue;
        }
        out.push_back(text[i]);
        if (text[i] == 0x7F) out.push_back(0x00);
        ++i;
    }
    return out;
}

// Longest earlier copy of data[i..] within 1023 bytes back (at most 63 bytes); {length, distance}.
std::pair<std::size_t, std::size_t> longestMatch(const Bytes& data, std::size_t i) {
    // The source may run past i into the bytes being matched: in ABABABAB at i = 2, distance 2
    // matches all 6 remaining bytes, so an unpacker has to copy one byte at a time. Only a
    // strictly longer match replaces the best, so the nearest one wins a tie. At i = 0 nothing
    // lies behind and the result is {0, 0}.
    std::size_t bestLength = 0, bestDistance = 0;
    for (std::size_t d = 1; d <= std::min<std::size_t>(i, 1023); ++d) {
        std::size_t n = 0;
        while (n < 63 && i + n < data.size() && data[i + n] == data[i + n - d]) ++n;
        if (n > bestLength) {
            bestLength = n;
            bestDistance = d;
        }
    }
    return {bestLength, bestDistance};
}

}  // namespace

Bytes atasciiText(const std::string& text) {
    Bytes out;
    for (char c : text) out.push_back(c == '\n' ? ATASCII_EOL : static_cast<uint8_t>(c));
    return out;
}

Bytes packedText(const Bytes& text) {
    // Runs are coded first and matches are sought in that result, so distances count bytes of the
    // run-coded stage, not of the text. Unpacking has to go the other way: back-references first,
    // then runs.
    const Bytes stage = runLengths(text);
    Bytes out = {0xFF, 0xF0, 0xE1, 0xE3, 0xEB, 0xFE};  // "pack" in inverse video between FF and FE
    for (std::size_t i = 0; i < stage.size();) {
        const auto [length, distance] = longestMatch(stage, i);
        // A reference takes three bytes, so four is the shortest match that saves one.
        if (length >= 4) {
            // The length fills the low six bits and distance bits 8-9 the top two, which is why
            // the search stops at 63 and 1023. Length 10 at distance 300 gives 7E 4A 2C. With a
            // length of at least 4 the second byte is never 0, so it cannot be mistaken for the
            // escape 7E 00.
            append(out, {0x7E, static_cast<uint8_t>(((distance >> 8) << 6) | length),
                         static_cast<uint8_t>(distance & 0xFF)});
            i += length;
            continue;
        }
        out.push_back(stage[i]);
        if (stage[i] == 0x7E) out.push_back(0x00);
        ++i;
    }
    return out;
}

Bytes basicProgram() {
    constexpr uint8_t PRINT = 0x20, FOR = 0x08, NEXT = 0x09, GOTO = 0x0A, END = 0x15;
    constexpr uint8_t VAR_N = 0x80, ASSIGN = 0x2D, TO = 0x19, SEMICOLON = 0x15, EOL = 0x16;
    Bytes program;
    auto add = [&](uint16_t number, uint8_t statement, Bytes data) {
        // The end token goes in before the line is built, so that the line's length byte counts
        // it.
        data.push_back(EOL);
        const Bytes line = basicLine(number, statement, data);
        program.insert(program.end(), line.begin(), line.end());
    };
    Bytes l10, l20 = {VAR_N, ASSIGN}, l30 = {VAR_N, SEMICOLON}, l50;
    appendString(l10, "HELLO FROM KORVEL!");
    appendNumber(l20, 1);
    l20.push_back(TO);
    appendNumber(l20, 5);
    appendString(l30, " ATARI");
    appendNumber(l50, 10);
    add(10, PRINT, l10);
    add(20, FOR, l20);
    add(30, PRINT, l30);
    add(40, NEXT, {VAR_N});
    add(50, GOTO, l50);
    // Taken before the closing line is added, because the header needs the address of that line as
    // well as the end of the whole program.
    const std::size_t endLine = program.size();
    add(32768, END, {});  // the immediate-mode line that ends every saved program

    // Memory image from VNT on: names (last character with bit 7), 0, one 8-byte value, lines.
    constexpr uint16_t VNT = 0x0100;
    const Bytes names = {'N' | 0x80, 0x00};
    const auto vvt = static_cast<uint16_t>(VNT + names.size());
    const auto stmtab = static_cast<uint16_t>(vvt + 8);
    // Seven words of header, with the first left 0. The addresses follow from the sizes: names at
    // 0x0100, their closing 0 at 0x0101, values at 0x0102, lines at 0x010A. The numbered lines
    // take 85 bytes and the closing one 6, giving 0x015F and 0x0165 for the last two words.
    // Changing a name or a line moves these values by itself.
    Bytes file(14, 0);
    putWord(file, 2, VNT);
    putWord(file, 4, static_cast<uint16_t>(VNT + names.size() - 1));
    putWord(file, 6, vvt);
    putWord(file, 8, stmtab);
    putWord(file, 10, static_cast<uint16_t>(stmtab + endLine));
    putWord(file, 12, static_cast<uint16_t>(stmtab + program.size()));
    file.insert(file.end(), names.begin(), names.end());
    // The second byte is variable number 0, which the lines refer to as token 0x80.
    append(file, {0x00, 0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00});  // N, numeric, value 1
    file.insert(file.end(), program.begin(), program.end());
    return file;
}

Bytes binaryLoadFile() {
    // After the FF FF marker each segment is a start address, an inclusive end address and the
    // data, so $2000-$2008 carries nine bytes. Change the code and the end address must change
    // with it.
    Bytes file = {0xFF, 0xFF};
    // $2000: LDX #0 / loop: STX COLBK / INX / JMP loop - cycles the background colour.
    append(file, {0x00, 0x20, 0x08, 0x20, 0xA2, 0x00, 0x8E, 0x1A, 0xD0, 0xE8, 0x4C, 0x02, 0x20});
    // $2100: LDA #$34 / STA COLOR4 ($02C8) / RTS - the border colour, set by the init call.
    append(file, {0x00, 0x21, 0x05, 0x21, 0xA9, 0x34, 0x8D, 0xC8, 0x02, 0x60});
    // The vector is itself a two-byte segment, and DOS calls the routine as soon as it is loaded.
    // It must therefore come after the segment at $2100.
    append(file, {0xE2, 0x02, 0xE3, 0x02, 0x00, 0x21});  // INITAD: called once loaded
    append(file, {0xE0, 0x02, 0xE1, 0x02, 0x00, 0x20});  // RUNAD: started at the end
    return file;
}

Bytes graphics8Picture() {
    Bytes screen(SCREEN_BYTES, 0);
    const std::string_view word = "KORVEL";
    constexpr int scale = 6, left = 52, top = 75;  // 6 letters of 6x6 cells, centred
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            const double r = std::hypot(x - 160.0, (y - 96.0) * 1.2);
            bool on = static_cast<int>(r / 7) % 2 == 0;
            // The plate leaves 8 pixels around the word. On the right only 2 are added, since the
            // last letter cell already ends in a blank column 6 pixels wide.
            if (x >= left - 8 && x < left + 36 * scale + 2 && y >= top - 8 &&
                y < top + 7 * scale + 8)
                on = false;  // a black plate behind the word
            const int gx = (x - left) / scale, gy = (y - top) / scale;
            // Division rounds towards zero, so pixels just left of or above the word would also
            // give cell 0; the comparisons with left and top keep them out. The sixth column of
            // each cell is the gap between letters.
            if (x >= left && y >= top && gy < 7 && gx < 36 && gx % 6 < 5)
                if (glyphRow(word[static_cast<std::size_t>(gx / 6)], gy) & (0x10 >> (gx % 6)))
                    on = true;
            if (on) screen[static_cast<std::size_t>(y * 40 + x / 8)] |= 0x80 >> (x % 8);
        }
    return screen;
}

Bytes graphics15Picture() {
    Bytes screen(SCREEN_BYTES, 0);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 160; ++x) {
            const double sun = std::hypot(x - 80.0, (y - 110.0) * 2.0);
            int value = 0;
            if (y < 110)
                value = sun < 36 ? 3 : ((y / 6 + (y > 60 ? 1 : 0)) % 3 == 0 ? 1 : 0);
            else
                value = (y + static_cast<int>(4 * std::sin(x / 9.0))) % 8 < 3 ? 2 : 1;
            // Four two-bit pixels share a byte, leftmost highest: x = 5 with value 3 sets 0x30 in
            // the second byte of the line.
            screen[static_cast<std::size_t>(y * 40 + x / 4)] |=
                static_cast<uint8_t>(value << (6 - 2 * (x % 4)));
        }
    append(screen, {0x90, 0x44, 0x84, 0x1C});  // colour registers: background, 1, 2, 3
    return screen;
}

Bytes gtiaPicture() {
    Bytes screen(SCREEN_BYTES, 0);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 80; ++x) {
            // Sixteen bars of 5 pixels fill the 80 columns, and every 24 lines they move on by one
            // level. The remainder keeps the value within its four bits.
            const int value = (x / 5 + y / 24) % 16;
            screen[static_cast<std::size_t>(y * 40 + x / 2)] |=
                static_cast<uint8_t>(x % 2 == 0 ? value << 4 : value);
        }
    return screen;
}

Bytes koalaPicture() {
    Bytes file(27, 0);
    file[0] = 0xFF;
    file[1] = 0x80;
    file[7] = 2;  // horizontal compression: 40 data bytes per line
    file[13] = 0x46;
    file[14] = 0xC8;
    file[15] = 0x1E;
    file[17] = 0x00;
    for (int y = 0; y < 192; ++y) {
        Bytes row;
        for (int column = 0; column < 40; ++column) {
            const int band = (column + y / 8) % 12;
            row.push_back(band < 4 ? 0x55 : band < 8 ? 0xAA : band < 10 ? 0xFF : 0x1B);
        }
        // Each line is packed on its own, so no record crosses a line end. With 40 bytes at most,
        // a repeat count stays below 0x80, the value that marks literal records.
        for (std::size_t i = 0; i < row.size();) {
            std::size_t run = 1;
            while (i + run < row.size() && row[i + run] == row[i]) ++run;
            if (run >= 3) {  // repeat record: count, data byte
                append(file, {static_cast<uint8_t>(run), row[i]});
                i += run;
                continue;
            }
            std::size_t n = 0;  // literal record up to the next run of three
            while (i + n < row.size() && !(i + n + 2 < row.size() && row[i + n] == row[i + n + 1] &&
                                           row[i + n] == row[i + n + 2]))
                ++n;
            file.push_back(static_cast<uint8_t>(0x80 + n));
            file.insert(file.end(), row.begin() + static_cast<long>(i),
                        row.begin() + static_cast<long>(i + n));
            i += n;
        }
    }
    return file;
}

Bytes monoFont() {
    Bytes font(1024, 0);
    for (int n = 0; n < 128; ++n) {
        // Internal character order: 0-31 space to "?", 32-63 "@" to "_", 64-95 line graphics.
        const int code = n < 64 ? n + 32 : n >= 96 ? n - 32 : -1;
        // Places 33 and 97 both lead to code 65, so the lower-case places show capitals too.
        // Characters without a glyph, such as punctuation, come out blank.
        const char c = static_cast<char>(code >= 'a' ? code - 32 : code);
        for (int row = 0; row < 8; ++row) {
            // The shift by 2 leaves one blank column on the left and two on the right of the five
            // pixels: the top row of "A", 0x0E, becomes 0x38. Row 7 stays empty to separate text
            // lines.
            uint8_t bits = 0;
            if (code < 0)
                bits = static_cast<uint8_t>(((n + row) % 4 == 0 ? 0xFF : 0) |
                                            (0x80 >> ((n + row) % 8)));
            else if (row < 7)
                bits = static_cast<uint8_t>(glyphRow(c, row) << 2);
            font[static_cast<std::size_t>(8 * n + row)] = bits;
        }
    }
    return font;
}

Bytes colourFont() {
    Bytes font(1024, 0);
    static constexpr std::array<uint8_t, 4> FILL = {0x00, 0x55, 0xAA, 0xFF};
    for (int n = 0; n < 128; ++n)
        for (int row = 0; row < 8; ++row) {
            // The pattern depends on the low two bits of the character number, while n / 4 varies
            // its colours or phase in all but the bricks. Each byte holds four two-bit pixels; in
            // the bricks, 0x6A and 0xA9 put the odd pixel at the left and then at the right end,
            // which offsets the two courses.
            const int kind = n % 4;
            uint8_t b = 0;
            if (kind == 0)  // bricks with mortar lines
                b = row % 4 == 3 ? 0x00 : (row < 4 ? 0x6A : 0xA9);
            else if (kind == 1)  // diagonal stripes of the three colours
                b = static_cast<uint8_t>((FILL[1 + (row + n / 4) % 3] & (0xC0 >> (2 * (row % 4)))) |
                                         (FILL[1 + (row + 1) % 3] & 0x0F));
            else if (kind == 2)  // tiles
                b = (row < 4) != ((n / 4) % 2 == 0) ? 0xAF : 0x5F;
            else  // horizontal bands
                b = FILL[static_cast<std::size_t>(1 + (row / 2 + n / 4) % 3)];
            font[static_cast<std::size_t>(8 * n + row)] = b;
        }
    return font;
}

}  // namespace korvel::samples

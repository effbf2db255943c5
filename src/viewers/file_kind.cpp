#include "viewers/file_kind.h"

#include <algorithm>
#include <array>

#include "disk/files/load_file.h"
#include "viewers/basic_listing.h"

namespace korvel::viewers {

namespace {

constexpr std::size_t ROW_BYTES = 40;  // a full-width screen row in Graphics 8, 9 and 15
constexpr int MIN_ROWS = 24, MAX_ROWS = 240, FULL_SCREEN_ROWS = 192;
constexpr std::size_t BASIC_HEADER = 14;
constexpr std::size_t KOALA_HEADER = 27;
constexpr std::size_t CHAR_BYTES = 8;
constexpr std::size_t CHARSET_BYTES = 1024;  // 128 characters
constexpr std::size_t MAX_LINE = 256;        // mean line length of a text at most

KindFacts facts(FileKind kind) {
    KindFacts k;
    k.kind = kind;
    return k;
}

uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Share of bytes that are printable ASCII: text, not pictures or fonts, is full of them.
double printableShare(std::span<const uint8_t> b) {
    const auto n =
        std::count_if(b.begin(), b.end(), [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
    return b.empty() ? 0.0 : double(n) / double(b.size());
}

std::optional<KindFacts> loadFile(std::span<const uint8_t> b) {
    const disk::LoadFile f = disk::parseLoadFile(b);
    if (f.segments.empty()) return std::nullopt;
    KindFacts k = facts(FileKind::LoadFile);
    k.segments = static_cast<int>(f.segments.size());
    k.firstAddress = 0xFFFF;
    bool complete = f.trailingAt == b.size();
    // The range leaves out segments that only set the RUN and INIT vectors.
    auto vector = [](const disk::LoadSegment& s) {
        return s.start >= disk::RUNAD && s.end <= disk::INITAD + 1;
    };
    const bool onlyVectors = std::all_of(f.segments.begin(), f.segments.end(), vector);
    for (const disk::LoadSegment& s : f.segments) {
        complete = complete && s.complete();
        if (vector(s) && !onlyVectors) continue;
        k.firstAddress = std::min(k.firstAddress, s.start);
        k.lastAddress = std::max(k.lastAddress, s.end);
    }
    k.init = !f.inits.empty();
    k.run = f.run;
    k.confidence = complete ? 1.0 : 0.5;  // FF FF alone is no proof
    return k;
}

// A SAVEd program: the header's tables follow each other as BASIC keeps them in memory (the
// value table right after the name table's end byte, 8 bytes per variable), and the file ends
// where the tables end.
std::optional<KindFacts> basicProgram(std::span<const uint8_t> b) {
    if (b.size() < BASIC_HEADER + 6) return std::nullopt;
    const uint16_t lomem = word(b, 0), vnt = word(b, 2), vnte = word(b, 4), vvt = word(b, 6),
                   stmtab = word(b, 8), stmcur = word(b, 10), starp = word(b, 12);
    if (lomem != 0 || vnte < vnt || vvt != vnte + 1 || stmtab < vvt || (stmtab - vvt) % 8 != 0 ||
        stmcur < stmtab || starp < stmcur)
        return std::nullopt;
    const std::size_t expected = std::size_t(starp - vnt) + BASIC_HEADER;
    if (b.size() < std::size_t(stmcur - vnt) + BASIC_HEADER) return std::nullopt;
    const BasicDialect dialect = detectBasicDialect(b);
    platform::SilentDialogs silent;
    BasicDecoder decoder(b, silent, dialect);
    decoder.LESEHEADER();
    decoder.LESEVARLISTE();
    for (int32_t at = decoder.NX_LINE; decoder.lineInData(at) && !decoder.BRK;) {
        if (decoder.BASICZEILE(at) == LIST_END || decoder.NX_LINE <= at) break;
        at = decoder.NX_LINE;
    }
    KindFacts k =
        facts(dialect == BasicDialect::Turbo ? FileKind::TurboBasic : FileKind::AtariBasic);
    k.confidence = decoder.BRK ? 0.5 : b.size() == expected ? 1.0 : 0.8;
    return k;
}

std::optional<KindFacts> koala(std::span<const uint8_t> b) {
    if (b.size() <= KOALA_HEADER || b[0] != 0xFF || b[1] != 0x80 || (b[7] != 1 && b[7] != 2))
        return std::nullopt;
    KindFacts k = facts(FileKind::Picture);
    k.layout = PictureLayout::Koala;
    k.confidence = 0.95;
    return k;
}

// ATASCII text (end of line 0x9B) or PC text (LF, CR or CR LF): printable characters,
// inverse ones included, and line ends.
std::optional<KindFacts> text(std::span<const uint8_t> b) {
    std::size_t texty = 0, eol9b = 0, lf = 0, cr = 0, crlf = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const uint8_t c = b[i];
        const uint8_t plain = c & 0x7F;
        eol9b += c == 0x9B;
        lf += c == 0x0A;
        cr += c == 0x0D;
        crlf += c == 0x0D && i + 1 < b.size() && b[i + 1] == 0x0A;
        texty += (plain >= 0x20 && plain < 0x7F) || c == 0x9B || c == 0x0A || c == 0x0D ||
                 c == 0x09 || c == 0x7F;
    }
    const double share = double(texty) / double(b.size());
    const std::size_t ends = std::max({eol9b, lf, cr});
    const double printable = printableShare(b) * double(b.size()) /
                             double(std::max<std::size_t>(1, b.size() - eol9b - lf - cr));
    // Lines of text are short: the screen editor takes at most three rows of 40 characters.
    const bool longLines = ends == 0 ? b.size() >= 80 : b.size() / ends > MAX_LINE;
    if (share < 0.95 || printable < 0.6 || longLines) return std::nullopt;
    KindFacts k = facts(FileKind::Text);
    k.eol = eol9b >= std::max(lf, cr) ? 0x9B : lf >= cr ? 0x0A : 0x0D;
    k.crlf = k.eol != 0x9B && crlf > 0 && crlf * 10 >= std::max(lf, cr) * 9;
    if (k.crlf) k.eol = 0x0D;
    k.confidence = share >= 0.99 ? 1.0 : 0.8;
    return k;
}

// Graphics 15 keeps four colour values per byte in pixel pairs (01 01 01 01 = 0x55), Graphics
// 9 two brightness nibbles; plain areas of either repeat them. Graphics 8 bits do not pair up.
PictureLayout guessLayout(std::span<const uint8_t> screen, double& confidence) {
    std::size_t pairs = 0, nibbles = 0, others = 0;
    for (uint8_t c : screen) {
        if (c == 0x00 || c == 0xFF) continue;
        if (c == 0x55 || c == 0xAA)
            ++pairs;
        else if ((c >> 4) == (c & 0xF))
            ++nibbles;
        else
            ++others;
    }
    const std::size_t all = std::max<std::size_t>(1, pairs + nibbles + others);
    confidence = 0.5;
    if (pairs * 4 >= all) return PictureLayout::Gr15;
    if (nibbles * 4 >= all) return PictureLayout::Gr9;
    return PictureLayout::Gr8;
}

// A screen dump: rows of 40 bytes, then nothing, one colour byte (Graphics 9's background) or
// four colour registers (Graphics 15).
std::optional<KindFacts> screenDump(std::span<const uint8_t> b) {
    if (printableShare(b) >= 0.6) return std::nullopt;
    for (std::size_t colours : {std::size_t{4}, std::size_t{1}, std::size_t{0}}) {
        if (b.size() < colours || (b.size() - colours) % ROW_BYTES != 0) continue;
        const auto rows = static_cast<int>((b.size() - colours) / ROW_BYTES);
        if (rows < MIN_ROWS || rows > MAX_ROWS) continue;
        // Without colour registers only the full screen heights tell a dump from data.
        if (colours == 0 && rows != FULL_SCREEN_ROWS && rows != MAX_ROWS) continue;
        KindFacts k = facts(FileKind::Picture);
        k.rows = rows;
        k.colourRegisters = colours != 0;
        if (colours == 4) {
            k.layout = PictureLayout::Gr15;
            k.confidence = 0.9;
        } else if (colours == 1) {
            k.layout = PictureLayout::Gr9;
            k.confidence = 0.6;
        } else {
            k.layout = guessLayout(b, k.confidence);
        }
        return k;
    }
    return std::nullopt;
}

// Glyphs repeat rows: strokes run vertically through several of their 8 rows.
std::optional<KindFacts> charset(std::span<const uint8_t> b) {
    if (b.size() % CHAR_BYTES != 0 || b.size() < 8 * CHAR_BYTES || b.size() > CHARSET_BYTES ||
        printableShare(b) >= 0.6)
        return std::nullopt;
    std::size_t same = 0, rows = 0;
    for (std::size_t c = 0; c < b.size(); c += CHAR_BYTES) {
        for (std::size_t r = 1; r < CHAR_BYTES; ++r, ++rows) same += b[c + r] == b[c + r - 1];
    }
    if (same * 100 < rows * 35) return std::nullopt;
    KindFacts k = facts(FileKind::Charset);
    k.characters = static_cast<int>(b.size() / CHAR_BYTES);
    k.confidence = b.size() == CHARSET_BYTES ? 0.9 : 0.7;
    return k;
}

}  // namespace

KindFacts detectFileKind(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return facts(FileKind::Empty);
    const std::optional<KindFacts> load = loadFile(bytes);
    if (load && load->confidence == 1.0) return *load;
    for (auto probe : {basicProgram, koala, text}) {
        if (auto k = probe(bytes)) return *k;
    }
    for (auto probe : {screenDump, charset}) {
        if (auto k = probe(bytes)) {
            if (load) k->confidence -= 0.2;  // the FF FF of a load file stands in front
            return *k;
        }
    }
    if (load) return *load;
    return facts(FileKind::Data);
}

}  // namespace korvel::viewers

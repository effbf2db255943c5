// Writes the damaged-disk corpus (tests/data/damaged): images and Atari files broken the ways
// a user really meets them, made with the test image builder so every byte is known.
// Usage: make_damaged_corpus [FOLDER]   (default: the corpus folder of the source tree)
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/image_files.h"
#include "graphics/rgb_pixels.h"
#include "graphics/surface.h"
#include "support/disk_image_builder.h"
#include "support/sparta_image_builder.h"

using korvel::test::AtrOptions;
using korvel::test::DiskImageBuilder;
using korvel::test::FileOptions;
using korvel::test::SpartaEntry;
using korvel::test::SpartaImageBuilder;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int32_t SD_SECTORS = 720;
constexpr int32_t ATR_HEADER = 16;

Bytes counting(std::size_t n, uint8_t first = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(first + i);
    return out;
}

// "Hello" EOL "world" EOL in ATASCII.
const std::string README = "Hello\x9bworld\x9b";

// FF FF, a six-byte program at $2000 and its run address: a load file that is whole.
const Bytes GAME = {0xFF, 0xFF, 0x00, 0x20, 0x05, 0x20, 0xA9, 0x00, 0x8D,
                    0x00, 0xD4, 0x60, 0xE0, 0x02, 0xE1, 0x02, 0x00, 0x20};

// A small single-density disk with a text and a load file, the base of most cases.
DiskImageBuilder healthyDisk() {
    DiskImageBuilder b(SD_SECTORS, 128);
    b.addFile("README", "TXT", README);
    b.addFile("GAME", "COM", GAME);
    return b;
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

uint32_t paragraphsOf(int32_t sectors) {
    return static_cast<uint32_t>(sectors * 128 / 16);
}

// --- the image container ---

Bytes truncatedMidSector() {
    return cut(healthyDisk().atrBytes(), ATR_HEADER + 200 * 128 + 64);
}
Bytes truncatedHeaderOnly() {
    return cut(healthyDisk().atrBytes(), ATR_HEADER);
}
Bytes truncatedInHeader() {
    return cut(healthyDisk().atrBytes(), 10);
}
Bytes paragraphsTooMany() {
    return healthyDisk().atrBytes(AtrOptions().withParagraphs(paragraphsOf(SD_SECTORS + 100)));
}
// Some image writers count the paragraphs twice; such images are read all the same.
Bytes paragraphsDoubled() {
    return healthyDisk().atrBytes(AtrOptions().withParagraphs(paragraphsOf(2 * SD_SECTORS)));
}

// The header claims 400 sectors of a 720-sector body; a file whose chain runs from sector 398
// to 402 crosses the end the header sets.
Bytes paragraphsTooFew() {
    DiskImageBuilder b = healthyDisk();
    const int32_t first = 398;
    for (int32_t s = first; s < first + 5; ++s) {
        Bytes data = counting(125, static_cast<uint8_t>('A' + s - first));
        std::copy(data.begin(), data.end(), b.sector(s).begin());
        b.setLink(s, static_cast<uint16_t>(s + 1 < first + 5 ? s + 1 : 0), 125, 2);
    }
    b.setEntry(361, 2, 0x42, 5, static_cast<uint16_t>(first), "ACROSS  DAT");
    return b.atrBytes(AtrOptions().withParagraphs(paragraphsOf(400)));
}

Bytes sectorSize0() {
    return healthyDisk().atrBytes(AtrOptions().withSectorSize(0));
}
Bytes sectorSize512() {
    return healthyDisk().atrBytes(AtrOptions().withSectorSize(512));
}

Bytes xfdOddSize() {
    Bytes bytes = healthyDisk().xfdBytes();
    bytes.resize(bytes.size() + 100, 0);
    return bytes;
}

Bytes emptyFile() {
    return {};
}

// A small picture saved as PNG and renamed: the wrong file picked in a folder.
Bytes foreignPng() {
    korvel::graphics::PixelSurface s(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) s.set(x, y, (x + y) % 2 ? 0xFFFFFFu : 0x0000FFu);
    return korvel::graphics::encodeImage(korvel::graphics::pixelsOf(s),
                                         korvel::graphics::ImageFileType::Png);
}

// --- the directory ---

Bytes entryStartOutside() {
    DiskImageBuilder b = healthyDisk();
    b.setEntry(361, 2, 0x42, 3, 0, "ZERO    DAT");
    b.setEntry(361, 3, 0x42, 3, 2000, "FAR     DAT");
    b.setEntry(361, 4, 0x10, 8, 3000, "NOWHERE    ");
    b.setEntry(361, 5, 0x10, 8, 0, "NULL       ");
    return b.atrBytes();
}

// GAMES> holds a subdirectory UP> whose first sector is the root directory's.
Bytes subdirParent() {
    DiskImageBuilder b = healthyDisk();
    const int32_t games = b.addDirectory("GAMES");
    b.addFile("PACMAN", "COM", GAME, FileOptions().inDir(games).mydos());
    b.setEntry(games, 1, 0x10, 8, 361, "UP");
    return b.atrBytes();
}

// The root lists itself as SELF>, and GAMES> lists itself as HERE>.
Bytes subdirSelf() {
    DiskImageBuilder b = healthyDisk();
    b.setEntry(361, 2, 0x10, 8, 361, "SELF");
    const int32_t games = b.addDirectory("GAMES");
    b.setEntry(games, 0, 0x10, 8, static_cast<uint16_t>(games), "HERE");
    b.addFile("PACMAN", "COM", GAME, FileOptions().inDir(games).mydos());
    return b.atrBytes();
}

// --- sector chains ---

Bytes chainLoops() {
    DiskImageBuilder b = healthyDisk();
    const uint16_t self = b.addFile("SELF", "TXT", std::string(125, 'x'));
    b.setLink(self, self, 125, 2);
    // A load file of three sectors whose last sector links back to the first.
    Bytes ring = {0xFF, 0xFF, 0x00, 0x30, 0xFF, 0x30};
    Bytes body = counting(369, 0x20);
    ring.insert(ring.end(), body.begin(), body.end());
    const uint16_t first = b.addFile("RING", "COM", ring);
    b.setLink(first + 2, first, 125, 3);
    return b.atrBytes();
}

// A text whose sectors claim 200 and 255 data bytes: more than a 128-byte sector can hold.
Bytes byteCountOver125() {
    DiskImageBuilder b = healthyDisk();
    const uint16_t first = b.addFile("BIG", "TXT", std::string(3 * 125, 'b'));
    b.setLink(first, first + 1, 200, 2);
    b.setLink(first + 1, first + 2, 255, 2);
    return b.atrBytes();
}

// A sector in the middle of a chain with a byte count of 0, and a file of one such sector.
Bytes byteCountZero() {
    DiskImageBuilder b = healthyDisk();
    const uint16_t first = b.addFile("HOLE", "TXT", std::string(3 * 125, 'h'));
    b.setLink(first + 1, first + 2, 0, 2);
    const uint16_t one = b.addFile("ONE", "DAT", std::string(10, 'o'));
    b.setLink(one, 0, 0, 3);
    return b.atrBytes();
}

// --- file contents ---

// 10 A=1 and the direct-mode line, as SAVEd: a header of seven words (VNT $2000, VNTE $2001,
// VVT $2002, STMTAB $200A, STMCUR $2019, STARP $201F), the name table "A" and its end, the
// value table (8 bytes), line 10 and the end line.
const Bytes BASIC_PROGRAM = {0x00, 0x00, 0x00, 0x20, 0x01, 0x20, 0x02, 0x20, 0x0A, 0x20, 0x19, 0x20,
                             0x1F, 0x20, 0xC1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x0A, 0x00, 0x0F, 0x0F, 0x36, 0x80, 0x2D, 0x0E, 0x40, 0x01, 0x00, 0x00,
                             0x00, 0x00, 0x16, 0x00, 0x80, 0x06, 0x06, 0x19, 0x16};
constexpr std::size_t LINE_10 = 24;  // index of line 10 in the saved program

Bytes basicCut() {
    DiskImageBuilder b(SD_SECTORS, 128);
    b.addFile("GOOD", "BAS", BASIC_PROGRAM);
    b.addFile("CUTLINE", "BAS", cut(BASIC_PROGRAM, LINE_10 + 9));  // cut inside the number
    Bytes longLine = BASIC_PROGRAM;
    longLine[LINE_10 + 2] = 0xF0;  // the line claims 240 bytes
    b.addFile("LONGLINE", "BAS", longLine);
    Bytes cutVars = cut(BASIC_PROGRAM, 15);  // cut inside the variable name table
    cutVars[14] = 'A';                       // its last name never ends (no bit 7)
    b.addFile("CUTVARS", "BAS", cutVars);
    b.addFile("HEADER", "BAS", cut(BASIC_PROGRAM, 9));  // cut inside the header
    return b.atrBytes();
}

// Koala header: FF 80, the compression type at 7 (1 = vertical), colour registers at 13-17;
// the records start at 27.
Bytes koalaHeader() {
    Bytes h(27, 0);
    h[0] = 0xFF;
    h[1] = 0x80;
    h[7] = 1;
    h[13] = 0x28;
    h[14] = 0xCA;
    h[15] = 0x94;
    h[17] = 0x00;
    return h;
}

Bytes koala(std::initializer_list<uint8_t> records) {
    Bytes file = koalaHeader();
    file.insert(file.end(), records);
    return file;
}

Bytes koalaCut() {
    DiskImageBuilder b(SD_SECTORS, 128);
    // Five bytes of 0x55, 4096 of 0xAA, then a short run whose data byte is missing.
    b.addFile("CUTRUN", "PIC", koala({0x05, 0x55, 0x00, 0x10, 0x00, 0xAA, 0x7F}));
    // A long-form count whose low byte is missing.
    b.addFile("CUTLONG", "PIC", koala({0x05, 0x55, 0x00, 0x1F}));
    // A literal run of 16 bytes with only 5 present.
    b.addFile("CUTLIT", "PIC", koala({0x90, 0x11, 0x22, 0x33, 0x44, 0x55}));
    return b.atrBytes();
}

Bytes segmentsBad() {
    DiskImageBuilder b(SD_SECTORS, 128);
    // The second segment ends ($1FF0) before it starts ($2000).
    b.addFile("BACK", "COM",
              Bytes{0xFF, 0xFF, 0x00, 0x30, 0x01, 0x30, 0xEA, 0x60, 0x00, 0x20, 0xF0, 0x1F, 0xEA,
                    0xEA, 0xEA, 0xEA});
    // $2000-$2FFF announced, ten bytes present.
    Bytes pastEnd = {0xFF, 0xFF, 0x00, 0x20, 0xFF, 0x2F};
    const Bytes code = counting(10, 0xA0);
    pastEnd.insert(pastEnd.end(), code.begin(), code.end());
    b.addFile("PASTEND", "COM", pastEnd);
    return b.atrBytes();
}

// --- SpartaDOS ---

// A SpartaDOS disk with the same text and load file, the base of the SpartaDOS cases.
SpartaImageBuilder healthySparta() {
    SpartaImageBuilder b(SD_SECTORS, 128);
    b.addFile("README", "TXT", README);
    b.addFile("GAME", "COM", GAME);
    return b;
}

void pokeWord(SpartaImageBuilder& b, int32_t sector, int32_t offset, int32_t value) {
    b.poke(sector, offset, {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
}

// RING.DAT's second map points back at its first, and its length needs a third.
Bytes spartaMapLoop() {
    SpartaImageBuilder b = healthySparta();
    const SpartaEntry ring = b.addFile("RING", "DAT", counting(std::size_t(b.perMap()) * 128 + 10));
    pokeWord(b, b.maps(ring)[1], 0, b.maps(ring)[0]);
    b.setLength(ring, 3 * b.perMap() * 128);
    return b.atrBytes();
}

// GAMES>SELF opens GAMES again.
Bytes spartaDirSelf() {
    SpartaImageBuilder b = healthySparta();
    const int32_t games = b.addDirectory("GAMES");
    b.addFile("PACMAN", "COM", GAME, games);
    b.addRawEntry(games, 0x28, b.directoryMap(games), 46, "SELF");
    return b.atrBytes();
}

// LONG.DAT claims 100000 bytes with two data sectors; FAR.DAT's first data sector is 9999.
Bytes spartaLengthAndFar() {
    SpartaImageBuilder b = healthySparta();
    b.setLength(b.addFile("LONG", "DAT", counting(256)), 100000);
    const SpartaEntry far = b.addFile("FAR", "DAT", counting(200));
    pokeWord(b, b.maps(far)[0], 4, 9999);
    return b.atrBytes();
}

// The boot sector places the bitmap at sector 30000.
Bytes spartaBitmapOutside() {
    SpartaImageBuilder b = healthySparta();
    pokeWord(b, 1, 16, 30000);
    return b.atrBytes();
}

struct CorpusFile {
    const char* name;
    std::function<Bytes()> make;
};

const std::vector<CorpusFile> CORPUS = {
    {"truncated_mid_sector.atr", truncatedMidSector},
    {"truncated_header_only.atr", truncatedHeaderOnly},
    {"truncated_in_header.atr", truncatedInHeader},
    {"paragraphs_too_many.atr", paragraphsTooMany},
    {"paragraphs_doubled.atr", paragraphsDoubled},
    {"paragraphs_too_few.atr", paragraphsTooFew},
    {"sector_size_0.atr", sectorSize0},
    {"sector_size_512.atr", sectorSize512},
    {"odd_size.xfd", xfdOddSize},
    {"empty.atr", emptyFile},
    {"foreign_png.atr", foreignPng},
    {"entry_start_outside.atr", entryStartOutside},
    {"subdir_parent.atr", subdirParent},
    {"subdir_self.atr", subdirSelf},
    {"chain_loops.atr", chainLoops},
    {"bytecount_over_125.atr", byteCountOver125},
    {"bytecount_zero.atr", byteCountZero},
    {"basic_cut.atr", basicCut},
    {"koala_cut.atr", koalaCut},
    {"segments_bad.atr", segmentsBad},
    {"sparta_map_loop.atr", spartaMapLoop},
    {"sparta_dir_self.atr", spartaDirSelf},
    {"sparta_length_far.atr", spartaLengthAndFar},
    {"sparta_bitmap_outside.atr", spartaBitmapOutside},
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(KORVEL_SOURCE_DIR) / "tests" / "data" / "damaged";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const CorpusFile& f : CORPUS) {
        korvel::test::writeBytes(folder, f.name, f.make());
        std::printf("%s\n", (folder / f.name).c_str());
    }
    return 0;
}

// The text generators on full-size input: a 32 KiB file as disassembly, hex dump and BASIC
// listing, and the directory report of a full MyDOS tree.
// Targets: disassembly < 5 ms, hex dump < 3 ms, BASIC listing < 5 ms, directory report < 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "selection/handover.h"
#include "support/disk_image_builder.h"
#include "viewers/basic_listing.h"
#include "viewers/directory_report.h"
#include "viewers/disassembler.h"
#include "viewers/hex_dump.h"

namespace {

using korvel::disk::AtariDisk;
using korvel::disk::PUFF_MAX;
using korvel::viewers::DumpCursor;
using korvel::viewers::GenContext;
using korvel::viewers::LineWriter;

// The text as the text window and korvel-cli buffer it: one string, filled line by line.
struct TextArea : korvel::viewers::LineSink {
    // Room for 2 MiB up front, so that growing the string does not show up in the timings.
    TextArea() { text.reserve(2u << 20); }
    std::string text;
    std::size_t lines = 0;
    bool append(std::string_view line) override {
        text.append(line);
        text += '\n';
        ++lines;
        return true;
    }
    void clear() {
        // Drops the text but in practice keeps the capacity, so later passes append into the same
        // memory.
        text.clear();
        lines = 0;
    }
};

struct Generators {
    korvel::platform::SilentDialogs dialogs;
    korvel::lang::Sprache sprache;
    std::unique_ptr<AtariDisk> disk = std::make_unique<AtariDisk>(dialogs, sprache);
    korvel::selection::Uebergabe ub;
    // Built from *disk and ub, so it has to stay declared after both.
    GenContext ctx{*disk, ub};

    void fill(const std::vector<uint8_t>& bytes) {
        // There is no bounds check: bytes must fit into APUFFER. I_MAX is the index of the last
        // byte, not the count, so an empty vector would give -1.
        std::copy(bytes.begin(), bytes.end(), disk->APUFFER.begin());
        ub.I_MAX = static_cast<int32_t>(bytes.size()) - 1;
    }
};

std::vector<uint8_t> randomBytes(std::size_t n) {
    // The fixed seed gives the same bytes on every run, which keeps timings comparable.
    std::mt19937 gen(6502);
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = static_cast<uint8_t>(gen());
    return out;
}

void BM_Disassembly32K(benchmark::State& state) {
    Generators g;
    g.fill(randomBytes(PUFF_MAX));
    TextArea sink;
    for (auto _ : state) {
        sink.clear();
        LineWriter out(sink, g.ctx);
        korvel::viewers::writeDisassembly(out, g.ctx.data(), DumpCursor{0, 0x2000, PUFF_MAX});
        benchmark::DoNotOptimize(sink.text.data());
    }
}
BENCHMARK(BM_Disassembly32K)->Unit(benchmark::kMillisecond);

void BM_HexDump32K(benchmark::State& state) {
    Generators g;
    g.fill(randomBytes(PUFF_MAX));
    TextArea sink;
    for (auto _ : state) {
        sink.clear();
        LineWriter out(sink, g.ctx);
        korvel::viewers::writeHexDump(out, g.ctx.data(), DumpCursor{0, 0x2000, PUFF_MAX});
        benchmark::DoNotOptimize(sink.text.data());
    }
}
BENCHMARK(BM_HexDump32K)->Unit(benchmark::kMillisecond);

// A tokenized program of about 32 KiB: 128 variables and lines of
// FOR V=1 TO 10:PRINT "HELLO, WORLD";V:NEXT V.
std::vector<uint8_t> basicProgram() {
    std::vector<uint8_t> names;
    for (int v = 0; v < 128; ++v) {
        names.push_back('V');
        // Each name takes three bytes, and bit 7 on the last one marks its end: v = 5 gives 'V',
        // '0', 0xB5.
        names.push_back(static_cast<uint8_t>('0' + v / 10 % 10));
        names.push_back(static_cast<uint8_t>(0x80 | ('0' + v % 10)));
    }
    std::vector<uint8_t> lines;
    // The margin of 2000 covers what is still to come: up to 45 bytes of overshoot by the last
    // line, the 6-byte closing line, 14 bytes of pointers, 384 of names and a zero byte, 450 at
    // most. The file therefore stays below PUFF_MAX, as fill() needs.
    for (uint16_t n = 1; lines.size() < PUFF_MAX - 2000; ++n) {
        const auto var = static_cast<uint8_t>(0x80 | (n % 128));
        const std::vector<uint8_t> body{
            0x08, var, 0x2D, 0x0E, 0x40, 0x01, 0,    0,    0,   0,    0x19, 0x0E, 0x40, 0x10,
            0,    0,   0,    0,    0x14, 0,    0x20, 0x0F, 12,  'H',  'E',  'L',  'L',  'O',
            ',',  ' ', 'W',  'O',  'R',  'L',  'D',  0x15, var, 0x14, 0,    0x09, var,  0x16};
        // The 42 body bytes plus the 4 header bytes written next: line number, low byte first,
        // then this length twice. That makes 46 bytes a line.
        const auto length = static_cast<uint8_t>(body.size() + 4);
        for (uint8_t b :
             {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8), length, length})
            lines.push_back(b);
        for (uint8_t b : body) lines.push_back(b);
    }
    // The closing line has number 32768 (0x8000), which Atari BASIC keeps for the immediate line,
    // and is 6 bytes long. STMCUR below subtracts the same 6 to point at it, so the two must
    // change together.
    lines.insert(lines.end(), {0x00, 0x80, 6, 6, 0x19, 0x16});
    const uint16_t VNT = 0x0700;
    // The addresses follow the order in which the parts are appended below. 128 names of 3 bytes
    // end at 0x0700 + 384 = 0x0880, where the zero byte stands, so the statements start at 0x0881.
    const auto VNTE = static_cast<uint16_t>(VNT + names.size());
    const auto STMTAB = static_cast<uint16_t>(VNTE + 1);
    const auto STMCUR = static_cast<uint16_t>(STMTAB + lines.size() - 6);
    std::vector<uint8_t> file;
    // Seven little-endian words, 14 bytes. STMTAB appears twice because no variable values are
    // stored: the value table is empty and starts where the statements do.
    for (uint16_t w : {uint16_t{0}, VNT, VNTE, STMTAB, STMTAB, STMCUR, STMCUR})
        file.insert(file.end(), {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)});
    file.insert(file.end(), names.begin(), names.end());
    file.push_back(0);
    file.insert(file.end(), lines.begin(), lines.end());
    return file;
}

void BM_BasicListing32K(benchmark::State& state) {
    Generators g;
    g.fill(basicProgram());
    state.counters["bytes"] = static_cast<double>(g.ub.I_MAX + 1);
    TextArea sink;
    for (auto _ : state) {
        sink.clear();
        korvel::viewers::basicListBuffer(g.ctx, sink);
        // Overwritten on each pass; as the sink was cleared, it is the line count of one listing,
        // not a sum.
        state.counters["lines"] = static_cast<double>(sink.lines);
        benchmark::DoNotOptimize(sink.text.data());
    }
}
BENCHMARK(BM_BasicListing32K)->Unit(benchmark::kMillisecond);

// A full MyDOS tree: every directory holds 64 entries; the root and its 8 subdirectories each
// hold 8 subdirectories and 56 files, the 64 directories of the second level 64 files.
korvel::test::DiskImageBuilder fullTree() {
    using korvel::test::FileOptions;
    korvel::test::DiskImageBuilder b(2000, 128);
    // The files are empty and only get a made-up start sector, i + 1, because the report needs
    // many directory entries rather than file data. This keeps the image down to 2000 sectors.
    auto files = [&b](int32_t dir, int count) {
        for (int i = 0; i < count; ++i)
            b.addFile(std::string("FILE") + std::to_string(i), "DAT", std::vector<uint8_t>{},
                      FileOptions().inDir(dir).withSectorField(static_cast<uint16_t>(i + 1)));
    };
    // Every directory ends up with 64 entries: 8 + 56 in the root and in each of its 8
    // subdirectories, 64 files in each SUB. That is 73 directories and 73 * 64 = 4672 entries.
    for (int d = 0; d < 8; ++d) {
        const int32_t dir = b.addDirectory(std::string("DIR") + std::to_string(d));
        for (int s = 0; s < 8; ++s)
            files(b.addDirectory(std::string("SUB") + std::to_string(s), dir), 64);
        files(dir, 56);
    }
    // 361 is the first sector of the DOS 2 root directory, which addDirectory() does not return
    // because the root already exists.
    files(361, 56);
    return b;
}

void BM_DirectoryReportFullTree(benchmark::State& state) {
    korvel::test::TempFolder folder;
    fullTree().writeAtr(folder.path(), "tree.atr");
    Generators g;
    g.disk->TMPPFAD(folder.str());
    g.disk->PCPFAD = folder.str();
    // The image is opened once, outside the loop, so the timing covers the walk through the tree
    // and the text, not the opening.
    if (!g.disk->SEKFORMAT("tree.atr")) state.SkipWithError("image not opened");
    g.disk->LESEPCFILE("tree.atr");
    g.disk->rootLevel();
    TextArea sink;
    for (auto _ : state) {
        sink.clear();
        korvel::viewers::VERZEICHNIS(g.ctx, sink);
        state.counters["lines"] = static_cast<double>(sink.lines);
        benchmark::DoNotOptimize(sink.text.data());
    }
}
BENCHMARK(BM_DirectoryReportFullTree)->Unit(benchmark::kMillisecond);

}  // namespace

// The file harnesses: the bytes of one Atari file, as LESEFILE leaves them in APUFFER, through
// the text window's generators and the picture window's decoders. The rest of APUFFER is
// poisoned for AddressSanitizer while they run, so a read past the file's last byte is caught.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "graphics/charset_view.h"
#include "graphics/picture_view.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"
#include "viewers/basic_listing.h"
#include "viewers/disassembler.h"
#include "viewers/hex_dump.h"
#include "viewers/segment_view.h"
#include "viewers/start_address.h"

namespace korvel::fuzz {

namespace {

// Text window modes of the file views.
enum Typ : int32_t { HEX = 1, SEGMENTS = 2, DISASM = 3, BASIC = 4 };

// The file read into APUFFER (its first PUFF_MAX bytes, as LESEFILE stores them) with I_MAX
// set, and the bytes after it unreadable while the object lives.
class LoadedFile {
public:
    LoadedFile(disk::AtariDisk& d, selection::Uebergabe& ub, std::span<const uint8_t> bytes)
        : tail_(d.APUFFER.data() + std::min<std::size_t>(bytes.size(), disk::PUFF_MAX)),
          tailSize_(static_cast<std::size_t>(d.APUFFER.data() + d.APUFFER.size() - tail_)) {
        const std::size_t n = d.APUFFER.size() - tailSize_;
        std::copy_n(bytes.begin(), n, d.APUFFER.begin());
        ub.I_MAX = static_cast<int32_t>(n) - 1;
        ASAN_POISON_MEMORY_REGION(tail_, tailSize_);
    }
    ~LoadedFile() { ASAN_UNPOISON_MEMORY_REGION(tail_, tailSize_); }
    LoadedFile(const LoadedFile&) = delete;
    LoadedFile& operator=(const LoadedFile&) = delete;

private:
    uint8_t* tail_;
    std::size_t tailSize_;
};

// Little-endian word at `at`, 0 where the file is shorter.
uint16_t wordAt(std::span<const uint8_t> bytes, std::size_t at) {
    if (at + 1 >= bytes.size()) return 0;
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// What a user may type into the start-address box of a load file (an address in hex): cancel,
// the proposed 0, the first segment's start, an address taken from the file's end and the top
// address.
std::vector<std::optional<std::string>> addressAnswers(std::span<const uint8_t> bytes) {
    const uint16_t last = bytes.size() >= 2 ? wordAt(bytes, bytes.size() - 2) : 0;
    return {std::nullopt, "0", "$" + common::DEZTOHEX(wordAt(bytes, 2), 4),
            common::DEZTOHEX(last, 4), "$FFFF"};
}

// The same box for any other file (a byte number in decimal): cancel, 0, the middle of the
// file, and a number too large for it.
std::vector<std::optional<std::string>> byteNumberAnswers(std::span<const uint8_t> bytes) {
    return {std::nullopt, "0", std::to_string(bytes.size() / 2), "99999999999"};
}

// Hex dump or disassembly with one answer, then the restart button with another; the first
// time the segment control shows, its first, middle and last positions (and one past) are
// clicked.
void dumpWithAnswers(viewers::GenContext& ctx, FuzzDialogs& dialogs, Typ typ,
                     const std::optional<std::string>& first,
                     const std::optional<std::string>& again, bool& clickedSegments) {
    ctx.ub.TYP = typ;
    ctx.controls.reset();
    ctx.ub.F_ABBR = false;
    dialogs.inputs = {first};
    CheckedSink sink;
    if (typ == HEX) viewers::hexDumpBuffer(ctx, sink);
    if (typ == DISASM) viewers::disassembleBuffer(ctx, sink);
    requireUtf8(ctx.controls.label(), "segment label");
    if (ctx.controls.upDownShown && !clickedSegments) {
        clickedSegments = true;
        const int32_t last = ctx.controls.upDownMax;
        for (int32_t pos : {0, last / 2, last, last + 1}) {
            CheckedSink segment;
            viewers::SegmentUpDownClick(ctx, pos, segment);
        }
    }
    dialogs.inputs = {again};
    CheckedSink restarted;
    viewers::restartFromBuffer(ctx, restarted);
}

std::vector<uint8_t> exactCopy(std::span<const uint8_t> bytes) {
    return {bytes.begin(),
            bytes.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(bytes.size()),
                                                     disk::PUFF_MAX)};
}

void requireStatus(const graphics::StatusTexts& s) {
    for (const std::string* text : {&s.format, &s.width, &s.height, &s.compression})
        requireUtf8(*text, "picture status");
}

#if defined(__clang__)
#define KORVEL_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define KORVEL_NO_COVERAGE
#endif

// The picture window's bitmap as the decoders see it, one buffer for the whole run. Every
// decoder sets each pixel of a screen whatever the file holds; a fresh surface per paint and
// the coverage tracing of the bounds check of each pixel cost more than the decoding itself.
// The writes still land in memory AddressSanitizer watches.
class FuzzSurface : public graphics::Surface {
public:
    FuzzSurface(int width, int height) : w_(width), h_(height) {
        if (buffer().size() < static_cast<std::size_t>(w_ * h_))
            buffer().resize(static_cast<std::size_t>(w_ * h_));
    }
    int width() const override { return w_; }
    int height() const override { return h_; }
    KORVEL_NO_COVERAGE void set(int x, int y, graphics::Rgb rgb) override {
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
            buffer()[static_cast<std::size_t>(y * w_ + x)] = rgb & 0xFFFFFFu;
    }
    void fill(graphics::Rgb rgb) override {
        std::fill_n(buffer().begin(), w_ * h_, rgb & 0xFFFFFFu);
    }

private:
    static std::vector<graphics::Rgb>& buffer() {
        static auto* pixels = new std::vector<graphics::Rgb>;
        return *pixels;
    }
    int w_, h_;
};

// One paint of the picture window for MODE and TYP on a surface of the window's size.
void paint(FuzzSession& s, int32_t MODE, int32_t TYP, std::span<const uint8_t> file) {
    const graphics::ViewSize size = graphics::viewSize(MODE);
    FuzzSurface surface(size.width, size.height);
    graphics::Palette palette;
    graphics::StatusTexts status;
    graphics::PictureTarget target{surface, palette, s.sprache, s.dialogs, status};
    graphics::FORMPAINT(MODE, TYP, file, static_cast<int32_t>(file.size()) - 1, target);
    requireStatus(status);
}

}  // namespace

void viewLoadFile(std::span<const uint8_t> bytes) {
    auto s = std::make_unique<FuzzSession>();
    selection::Uebergabe ub;
    viewers::GenContext ctx(s->disk, ub);
    const LoadedFile file(s->disk, ub, bytes);
    bool clickedSegments = false;
    // One view with one answer per input, picked from the input, so that each input costs
    // little and mutations reach every view and answer. Only a file of the binary class is
    // asked for a load address; for any other file the class changes nothing but the prompt.
    const uint32_t choice = pick(bytes);
    for (bool binaryClass : {false, true}) {
        ctx.BINFILE = binaryClass;
        ub.TYP = SEGMENTS;
        CheckedSink segments;
        viewers::segmentListBuffer(ctx, segments);
        const bool loadFile = s->disk.LESESEGM(ub.I_MAX);
        if (binaryClass && !loadFile) break;
        const auto answers = binaryClass ? addressAnswers(bytes) : byteNumberAnswers(bytes);
        const std::size_t i = choice % answers.size();
        const Typ typ = (choice / 8) % 2 == 0 ? HEX : DISASM;
        dumpWithAnswers(ctx, s->dialogs, typ, answers[i], answers[(i + 1) % answers.size()],
                        clickedSegments);
    }
}

void listBasic(std::span<const uint8_t> bytes) {
    auto s = std::make_unique<FuzzSession>();
    selection::Uebergabe ub;
    ub.TYP = BASIC;
    viewers::GenContext ctx(s->disk, ub);
    const LoadedFile file(s->disk, ub, bytes);
    CheckedSink sink;
    viewers::basicListBuffer(ctx, sink);
}

void drawPictures(std::span<const uint8_t> bytes) {
    auto s = std::make_unique<FuzzSession>();
    // The decoders get exactly the file's bytes, so any read past its end is caught.
    const std::vector<uint8_t> file = exactCopy(bytes);
    const auto I_MAX = static_cast<int32_t>(file.size()) - 1;
    const int32_t guess = graphics::guessPictureType(file, I_MAX);
    if (guess < graphics::GR8 || guess > graphics::KOALA) fail("picture guess out of range");
    // One view per input, picked from the input: one of the four picture types or of the two
    // character-set views. Every decoder draws a whole screen whatever the file holds.
    const uint32_t choice = pick(bytes) % 6;
    const std::array<int32_t, 4> types = {graphics::GR8, graphics::GR15, graphics::GTIA,
                                          graphics::KOALA};
    if (choice < types.size()) return paint(*s, 1, types[choice], file);
    if (graphics::charsetLengthAccepted(I_MAX, s->dialogs, s->sprache))
        paint(*s, 0, static_cast<int32_t>(choice - types.size()), file);
}

}  // namespace korvel::fuzz

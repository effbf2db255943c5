/*
 * Turns a typed address or byte number, or a segment step, into a DumpCursor: K indexes the file
 * data, AD is the address shown there and LN the number of bytes. STARTEINGABE only fills the
 * cursor, while the two click paths also write the new text. They rely on the SEGMENTE table and
 * on ctx.controls as STARTEINGABE left them, so it has to run first. Before use, LN is cut to the
 * data present.
 */
#include "viewers/start_address.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "common/strings.h"
#include "lang/text_tables.h"
#include "viewers/disassembler.h"
#include "viewers/hex_dump.h"

namespace korvel::viewers {

namespace {

// First segment holding address AD, -1 when none does.
int32_t findSegment(const disk::AtariDisk& disk, uint16_t AD) {
    const int32_t count = segmentCount(disk);
    for (int32_t k = 0; k < count; ++k) {
        const disk::SEGEINTR& s = disk.SEGMENTE[static_cast<std::size_t>(k)];
        // ENDE is inclusive. Where segments overlap, the earlier one in the file wins.
        if (s.START <= AD && AD <= s.ENDE) return k;
    }
    return -1;
}

// The little-endian word stored for address `vector`, 0 when no segment holds it or its two
// bytes are not in the data.
uint16_t readVector(const GenContext& ctx, uint16_t vector) {
    const int32_t k = findSegment(ctx.disk, vector);
    if (k < 0) return 0;
    const disk::SEGEINTR& s = ctx.disk.SEGMENTE[static_cast<std::size_t>(k)];
    // The distance from START is the same in memory and in the file: for a segment at 0x02E0, the
    // vector 0x02E2 lies at BYTENR + 2.
    const std::size_t index = std::size_t{s.BYTENR} + (vector - s.START);
    const auto data = ctx.data();
    if (index + 1 >= data.size()) return 0;
    return static_cast<uint16_t>(data[index] | data[index + 1] << 8);
}

// A truncated segment (or a byte number past the end) shows only the bytes that were read.
void clampToData(const GenContext& ctx, DumpCursor& c) {
    // Signed 64-bit arithmetic lets a K past the end give a negative rest, which becomes LN 0.
    // With 100 bytes of data, K = 90 and LN = 240, LN shrinks to 10.
    const int64_t left = static_cast<int64_t>(ctx.data().size()) - c.K;
    c.LN = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(c.LN, left)));
}

// Steps 7 to 10 of the load-file path: the segment holding AD (else the first one from its
// start), the cursor into it, and the up/down position; returns the segment's index.
int32_t placeInSegment(GenContext& ctx, uint16_t AD, DumpCursor& c) {
    int32_t k = findSegment(ctx.disk, AD);
    if (k < 0) {
        k = 0;
        AD = ctx.disk.SEGMENTE[0].START;
    }
    const disk::SEGEINTR& s = ctx.disk.SEGMENTE[static_cast<std::size_t>(k)];
    c.AD = AD;
    c.LN = s.ENDE - AD + 1;
    // For a segment 0x2000..0x20FF at BYTENR 6, AD = 0x2010 gives K = 22 and, above, LN = 240: the
    // cursor runs to the end of this segment, not of the file.
    c.K = AD + s.BYTENR - s.START;
    clampToData(ctx, c);
    ctx.controls.upDownPos = k + 1;
    return k;
}

std::optional<std::string> askStartAddress(const GenContext& ctx) {
    const auto& sp = ctx.sprache();
    return ctx.dialogs().input(sp.tx(lang::T_MSG_ROWS, 4), sp.tx(lang::T_MSG_ROWS, 5), "0");
}

// For a disassembly started with 0: the run address, else the init address, with the suffix
// the label shows for it.
uint16_t defaultDisassemblyStart(const GenContext& ctx, std::string& suffix) {
    if (uint16_t run = LESERUN(ctx)) {
        suffix = " (RUN)";
        return run;
    }
    if (uint16_t init = LESEINIT(ctx)) {
        suffix = " (INIT)";
        return init;
    }
    return 0;
}

void loadFilePath(GenContext& ctx, DumpCursor& c) {
    SegmentControls& sc = ctx.controls;
    sc.upDownMax = ctx.disk.SEG_MAX;
    const auto text = askStartAddress(ctx);
    if (!text) {
        ctx.ub.F_ABBR = true;
        return;
    }
    // Comes after the cancel check, so a cancelled input does not switch the controls on.
    sc.ZUSATZEIN();
    uint16_t AD = parseStartAddress(*text);
    std::string suffix;
    // Text that is not hex also parses to 0 and so takes the same defaults as "0": run, then init
    // address for a disassembly, otherwise the start of the first segment.
    if (AD == 0 && ctx.ub.TYP == 3) AD = defaultDisassemblyStart(ctx, suffix);
    if (AD == 0) AD = ctx.disk.SEGMENTE[0].START;
    const int32_t k = placeInSegment(ctx, AD, c);
    sc.upDownShown = ctx.ub.TYP == 1 && ctx.disk.SEG_MAX > 1;
    sc.number = k + 1;
    sc.suffix = suffix;
}

void byteNumberPath(GenContext& ctx, DumpCursor& c) {
    const auto& sp = ctx.sprache();
    const auto prompt = sp.tx(lang::T_MSG_ROWS, ctx.BINFILE ? 3 : 2);
    const auto text = ctx.dialogs().input(sp.tx(lang::T_MSG_ROWS, 4), prompt, "0");
    if (!text) {
        ctx.ub.F_ABBR = true;
        return;
    }
    c.K = parseByteNumber(*text);
    // Only the low 16 bits fit an address, so byte number 70000 is shown as 0x1170 while K keeps
    // the full value.
    c.AD = static_cast<uint16_t>(c.K & 0xFFFF);
    c.LN = ctx.ub.I_MAX + 1 - c.K;
    clampToData(ctx, c);
}

}  // namespace

int32_t segmentCount(const disk::AtariDisk& disk) {
    // The clamp keeps the loop inside the table whatever SEG_MAX holds; a negative value counts as
    // no segments.
    const int32_t rows = std::clamp(disk.SEG_MAX, 0, disk::SEGMENTE_ROWS);
    for (int32_t k = 0; k < rows; ++k)
        if (disk.SEGMENTE[static_cast<std::size_t>(k)].START == 0) return k;
    return rows;
}

uint16_t LESERUN(const GenContext& ctx) {
    return readVector(ctx, RUNAD);
}

uint16_t LESEINIT(const GenContext& ctx) {
    return readVector(ctx, INITAD);
}

uint16_t parseStartAddress(std::string_view text) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    // The "$" is gone by now and does not use up one of the four characters: "$20001" and "20001"
    // both give 0x2000.
    return common::HEXTODEZ(text.substr(0, 4));
}

int32_t parseByteNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters ("12x") and values too large for int32_t ("3000000000") are rejected as
    // a whole instead of being used in part.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return 0;
    return value;
}

void STARTEINGABE(GenContext& ctx, DumpCursor& c) {
    // LESESEGM stands first so that it runs for every file, even when BINFILE is false.
    const bool loadFile = ctx.disk.LESESEGM(ctx.ub.I_MAX) && ctx.BINFILE;
    if (loadFile && segmentCount(ctx.disk) > 0)
        loadFilePath(ctx, c);
    else
        byteNumberPath(ctx, c);
}

bool SegmentUpDownClick(GenContext& ctx, int32_t position, LineSink& sink) {
    SegmentControls& sc = ctx.controls;
    const int32_t count = std::min(ctx.disk.SEG_MAX, disk::SEGMENTE_ROWS);
    if (!sc.upDownShown || count <= 1) return false;
    const int32_t N = std::clamp(position, 1, count);
    // Stored before the early return, so the control falls back to the kept position even when the
    // text stays: 9 with 4 segments becomes 4.
    sc.upDownPos = N;
    if (N == sc.number) return false;
    sc.number = N;
    sc.suffix.clear();
    const disk::SEGEINTR& s = ctx.disk.SEGMENTE[static_cast<std::size_t>(N - 1)];
    DumpCursor c{s.BYTENR, s.START, s.ENDE - s.START + 1};
    clampToData(ctx, c);
    LineWriter out(sink, ctx);
    writeHexDump(out, ctx.data(), c);
    return true;
}

bool StartadrClick(GenContext& ctx, LineSink& sink) {
    if (!ctx.controls.shown) return false;
    ctx.ub.I_MAX = ctx.disk.LESEFILE(ctx.ub.SEK_NR);
    // Only the bytes are read again; the segment table is still the one from the earlier LESESEGM.
    return restartFromBuffer(ctx, sink);
}

bool restartFromBuffer(GenContext& ctx, LineSink& sink) {
    SegmentControls& sc = ctx.controls;
    if (!sc.shown || segmentCount(ctx.disk) == 0) return false;
    // Clears an earlier cancel, so that F_ABBR afterwards tells only about this input.
    ctx.ub.F_ABBR = false;
    const auto text = askStartAddress(ctx);
    if (!text) {
        ctx.ub.F_ABBR = true;
        return false;
    }
    sc.number = 0;
    sc.suffix.clear();
    uint16_t AD = parseStartAddress(*text);
    // Unlike the first start, 0 means the first segment here for a disassembly too, without
    // looking up the run or init address.
    if (AD == 0) AD = ctx.disk.SEGMENTE[0].START;
    DumpCursor c;
    sc.number = placeInSegment(ctx, AD, c) + 1;
    LineWriter out(sink, ctx);
    if (ctx.ub.TYP == 1) writeHexDump(out, ctx.data(), c);
    if (ctx.ub.TYP == 3) writeDisassembly(out, ctx.data(), c);
    return true;
}

}  // namespace korvel::viewers

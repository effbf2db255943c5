/*
 * Disassembles a 6502 program, either an Atari load file or raw bytes at a given origin, into ca65
 * source meant to assemble back to the same bytes. SourceWriter splits the input into regions,
 * lets CodeMap trace code from the entry points, then writes each region as instructions, vector
 * words and data rows. Bytes left over after the regions follow as plain rows. Register names met
 * on the way collect in used_, which the preamble turns into equates, so the preamble is made last
 * although it comes first in the text.
 */
#include "viewers/asm_source.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "disk/files/load_file.h"
#include "viewers/atari_symbols.h"
#include "viewers/code_map.h"
#include "viewers/line_format.h"

namespace korvel::viewers {

namespace {

constexpr std::size_t BYTES_PER_ROW = 16;
constexpr std::string_view INDENT = "        ";
// The "none" target's memory area ends at $7800 (stack start $8000, 2 KiB stack, code from
// $1000): a longer file needs a larger area, which these weak linker symbols give.
constexpr std::size_t NONE_TARGET_ROOM = 0x6800;
// $FFFF less the 2 KiB stack and the start at $1000 leaves $E7FF, or 59391 bytes.
constexpr std::size_t FULL_BANK_ROOM = 0xE7FF;  // with the stack start moved to $FFFF

// Mnemonics that write their operand: they get the write name of a register.
bool writes(std::string_view mnemonic) {
    static constexpr std::string_view WRITERS[] = {"STA", "STX", "STY", "INC", "DEC",
                                                   "ASL", "LSR", "ROL", "ROR"};
    return std::find(std::begin(WRITERS), std::end(WRITERS), mnemonic) != std::end(WRITERS);
}

std::string hex2(uint8_t b) {
    std::string s = "$";
    appendHex2(s, b);
    return s;
}

std::string hex4(uint16_t w) {
    std::string s = "$";
    appendHex4(s, w);
    return s;
}

// Control characters of a user-given title would end the comment line.
std::string printable(std::string_view text) {
    std::string out;
    // The cast keeps bytes from $80 up, as in UTF-8 text, from comparing as negative and turning
    // into question marks.
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    return out;
}

class SourceWriter {
public:
    // The initialisers depend on the member order: regions() runs while map_ is being built and
    // reads bytes_, o_ and load_, so these must stay declared before map_. The bytes and the
    // options are not copied and have to outlive the writer.
    SourceWriter(std::span<const uint8_t> bytes, const SourceOptions& o)
        : bytes_(bytes), o_(o), load_(disk::parseLoadFile(bytes)), map_(bytes, regions()) {}

    std::string write() {
        map_.trace(entries());
        std::string body;
        if (isLoad()) line(body, ".word", "$FFFF", "binary load file");
        for (std::size_t r = 0; r < map_.regions().size(); ++r) writeRegion(body, r);
        // A raw file has exactly one region, so index 0 exists; its tail is whatever did not fit
        // below the end of the address space.
        const std::size_t tail = isLoad() ? load_.trailingAt : map_.regions()[0].length;
        if (tail < bytes_.size()) {
            body += "; " + std::to_string(bytes_.size() - tail) +
                    (isLoad() ? " bytes after the last segment\n" : " bytes past $FFFF\n");
            dataRows(body, tail, bytes_.size());
        }
        return preamble() + body;
    }

private:
    std::span<const uint8_t> bytes_;
    const SourceOptions& o_;
    disk::LoadFile load_;
    CodeMap map_;
    std::map<uint16_t, std::map<std::string_view, uint16_t>> used_;  // equates by address

    bool isLoad() const { return disk::isLoadFile(bytes_); }

    // With org $FF00 and 512 raw bytes, the region takes 256 bytes and write() puts out the other
    // 256 as trailing rows.
    std::vector<Region> regions() const {
        std::vector<Region> out;
        if (isLoad()) {
            for (const disk::LoadSegment& s : load_.segments)
                out.push_back({s.start, s.dataAt, s.dataBytes});
        } else {
            // Addresses end at $FFFF; bytes beyond stay rows after the segment.
            out.push_back({o_.org, 0, std::min<std::size_t>(bytes_.size(), 0x10000u - o_.org)});
        }
        return out;
    }

    // Pairs each start address with a region number. DOS calls an INIT routine while the file is
    // still loading, so its address goes with the segment the parser noted for it; the other
    // entries go with the region count, as the whole file is in memory by then.
    std::vector<Entry> entries() const {
        const std::size_t all = map_.regions().size();
        if (!isLoad() && o_.entries.empty()) return {{o_.org, all}};
        if (!isLoad()) {
            std::vector<Entry> out;
            for (uint16_t e : o_.entries) out.push_back({e, all});
            return out;
        }
        std::vector<Entry> out;
        for (std::size_t i = 0; i < load_.inits.size(); ++i)
            out.push_back({load_.inits[i], load_.initSegment[i]});
        if (load_.run) out.push_back({*load_.run, all});
        // A file that names no entry is taken to start with its first segment.
        if (out.empty() && all > 0) out.push_back({map_.regions()[0].start, all});
        return out;
    }

    std::string preamble() const {
        std::string s = "; " + printable(o_.title) + " as ca65 source (" +
                        std::to_string(bytes_.size()) + " bytes)\n" +
                        "; cl65 -t none -o FILE SOURCE assembles it back to the same bytes\n" +
                        INDENT.data() + ".setcpu \"6502\"\n";
        if (bytes_.size() > NONE_TARGET_ROOM) {
            s += "; room in the linker's memory area for a file this long\n";
            // Files of 26625 to 59391 bytes move the stack start; longer ones change the stack
            // size instead.
            if (bytes_.size() <= FULL_BANK_ROOM)
                s += "__STACKSTART__ = $FFFF\n" + std::string(INDENT) + ".export __STACKSTART__\n";
            else  // the size wraps around to the whole of the linker's range
                s += "__STACKSIZE__ = $FFFF\n" + std::string(INDENT) + ".export __STACKSIZE__\n";
        }
        if (!used_.empty()) s += '\n';
        // The outer map is ordered by address, and a name used many times is one key, so its
        // equate is written once.
        for (const auto& [address, names] : used_)
            for (const auto& [name, unused] : names)
                s += std::string(name) +
                     std::string(std::max<std::size_t>(1, 8 - name.size()), ' ') + "= " +
                     (address < 0x100 ? hex2(static_cast<uint8_t>(address)) : hex4(address)) + '\n';
        if (!used_.empty() || bytes_.size() > NONE_TARGET_ROOM) s += '\n';
        return s;
    }

    static void line(std::string& out, std::string_view op, const std::string& operand,
                     std::string_view comment = {}) {
        out += INDENT;
        out += op;
        if (!operand.empty()) {
            // Operands start 8 columns after the op does: LDA gets five spaces, while an op of 8
            // or more characters gets one.
            out.append(op.size() < 8 ? 8 - op.size() : 1, ' ');
            out += operand;
        }
        if (!comment.empty()) {
            out += "  ; ";
            out += comment;
        }
        out += '\n';
    }

    std::string labelName(std::size_t r, std::size_t o) const {
        const auto address = static_cast<uint16_t>(map_.regions()[r].start + o);
        std::string s = "L";
        appendHex4(s, address);
        // Two segments may load at the same address, yet ca65 needs distinct names: at a shared
        // $2000 the second region's label becomes L2000_2.
        if (map_.shared(address)) s += "_" + std::to_string(r + 1);
        return s;
    }

    void labelLine(std::string& out, std::size_t r, std::size_t o) const {
        if (map_.labelAt(r, o)) out += labelName(r, o) + ":\n";
    }

    std::optional<std::string> labelFor(uint16_t address, std::size_t from,
                                        std::size_t before = SIZE_MAX) const {
        const auto p = map_.place(address, from, before);
        if (!p) return std::nullopt;
        std::string s = labelName(p->region, p->line);
        // The map can answer with a line that starts before the address, as for a jump into the
        // middle of an instruction: delta 1 from $2000 gives L2000+1.
        if (p->delta) s += "+" + std::to_string(p->delta);
        return s;
    }

    std::optional<std::string> symbolFor(uint16_t address, bool write) {
        if (!o_.symbols) return std::nullopt;
        uint16_t offset = 0;
        const AtariSymbol* s = findAtariSymbol(address, write, offset);
        if (!s) return std::nullopt;
        // Noted under the symbol's own address, not the one asked for, since the text returned
        // below is the base name plus the offset.
        used_[s->address][s->name] = 0;
        return offset ? std::string(s->name) + "+" + std::to_string(offset) : std::string(s->name);
    }

    // An absolute operand: a label first for jump targets, a register name first for data.
    std::string addressText(uint16_t address, std::size_t from, bool flow, bool write) {
        std::optional<std::string> text;
        if (flow) text = labelFor(address, from);
        if (!text) text = symbolFor(address, write);
        if (!text) text = labelFor(address, from);
        return text ? *text : hex4(address);
    }

    std::string zeroPageText(uint8_t address, bool write) {
        const auto s = symbolFor(address, write);
        return s ? *s : hex2(address);
    }

    std::string operand(const Opcode& e, std::size_t r, std::size_t o) {
        const uint8_t b1 = OPERANT[e.type] > 1 ? map_.byte(r, o + 1) : 0;
        const uint8_t b2 = OPERANT[e.type] > 2 ? map_.byte(r, o + 2) : 0;
        // The 6502 stores the low byte first, so operand bytes $34 $12 make $1234.
        const auto word = static_cast<uint16_t>(b1 | b2 << 8);
        const bool w = writes(e.mnemonic);
        // $4C is JMP with an absolute address and $20 is JSR. JMP through a pointer ($6C) is left
        // out, because its operand is the address of data.
        const bool jump = e.code == 0x4C || e.code == 0x20;
        // ca65 takes an address below $100 as zero page unless told otherwise.
        const std::string absolute = word < 0x100 ? "a:" : "";
        switch (e.type) {
            case IMPLIED:
            case ACCUMULATOR:
                return {};
            case IMMEDIATE:
                return "#" + hex2(b1);
            case INDEXED_INDIRECT:
                return "(" + zeroPageText(b1, w) + ",X)";
            case INDIRECT_INDEXED:
                return "(" + zeroPageText(b1, w) + "),Y";
            case ZERO_PAGE:
                return zeroPageText(b1, w);
            case ZERO_PAGE_X:
                return zeroPageText(b1, w) + ",X";
            case ZERO_PAGE_Y:
                return zeroPageText(b1, w) + ",Y";
            case ABSOLUTE:
                return absolute + addressText(word, r, jump, w);
            case ABSOLUTE_X:
                return absolute + addressText(word, r, false, w) + ",X";
            case ABSOLUTE_Y:
                return absolute + addressText(word, r, false, w) + ",Y";
            case INDIRECT:
                return "(" + addressText(word, r, false, w) + ")";
            case RELATIVE: {
                const auto pc = static_cast<uint16_t>(map_.regions()[r].start + o);
                // A branch stores a signed distance, so the target is worked out from the
                // instruction's own address and then looked up like a jump target.
                return addressText(*flowTarget(e, pc, b1, b2), r, true, false);
            }
        }
        return {};
    }

    // Both limits are offsets in the file, not in a region, so write() can use this for the
    // trailing bytes too.
    void dataRows(std::string& out, std::size_t from, std::size_t to) const {
        for (std::size_t at = from; at < to; at += BYTES_PER_ROW) {
            std::string row;
            for (std::size_t i = at; i < std::min(to, at + BYTES_PER_ROW); ++i)
                row += (i == at ? "" : ",") + hex2(bytes_[i]);
            line(out, ".byte", row);
        }
    }

    // The RUN or INIT word stored at offset o of region r, when both its bytes are data.
    // Its label is placed as the entry: an init address among the segments loaded before.
    std::optional<std::string> vectorText(std::size_t r, std::size_t o) const {
        const auto kind = vectorAt(r, o);
        if (!kind) return std::nullopt;
        const auto target = static_cast<uint16_t>(map_.byte(r, o) | map_.byte(r, o + 1) << 8);
        const auto label = labelFor(target, map_.regions().size(), *kind == "INIT" ? r : SIZE_MAX);
        return label ? *label : hex4(target);
    }

    // Both bytes must lie in the region: a vector word split by the region's end stays plain data.
    std::optional<std::string_view> vectorAt(std::size_t r, std::size_t o) const {
        const Region& g = map_.regions()[r];
        const uint32_t address = g.start + o;
        if (!isLoad() || o + 1 >= g.length || map_.codeAt(r, o) || map_.codeAt(r, o + 1))
            return std::nullopt;
        if (address == disk::RUNAD) return "RUN";
        if (address == disk::INITAD) return "INIT";
        return std::nullopt;
    }

    void segmentHeader(std::string& out, std::size_t r) const {
        const disk::LoadSegment& s = load_.segments[r];
        std::string title = "; segment " + std::to_string(r + 1) + ": " + hex4(s.start) + "-" +
                            hex4(s.end) + ", " + std::to_string(std::size_t(s.end - s.start) + 1) +
                            " bytes";
        if (!s.complete()) title += " (the file holds " + std::to_string(s.dataBytes) + ")";
        out += "\n" + title + "\n";
        if (s.marker) line(out, ".word", "$FFFF");
        // These words are file content, not decoration: the segment's address header has to be
        // assembled back in front of its data.
        line(out, ".word", hex4(s.start) + "," + hex4(s.end));
    }

    void writeRegion(std::string& out, std::size_t r) {
        const Region& g = map_.regions()[r];
        if (isLoad()) segmentHeader(out, r);
        line(out, ".org", hex4(g.start));
        for (std::size_t o = 0; o < g.length;) {
            labelLine(out, r, o);
            // codeAt gives the length of the instruction here, or 0 for data, so adding it brings
            // o to the next item.
            if (const uint8_t n = map_.codeAt(r, o)) {
                const Opcode& e = *findOpcode(map_.byte(r, o));
                line(out, e.mnemonic, operand(e, r, o));
                o += n;
            } else if (const auto v = vectorText(r, o); v && !map_.labelAt(r, o + 1)) {
                // Reached only when the second byte has no label, because a label cannot be placed
                // inside a .word.
                line(out, ".word", *v, *vectorAt(r, o));
                o += 2;
            } else {
                std::size_t end = o + 1;
                // A data row stops before code, a label or a vector, so that the outer loop meets
                // it at its own offset and can treat it separately.
                while (end < g.length && end - o < BYTES_PER_ROW && !map_.codeAt(r, end) &&
                       !map_.labelAt(r, end) && !vectorAt(r, end))
                    ++end;
                dataRows(out, g.fileAt + o, g.fileAt + end);
                o = end;
            }
        }
        // Ends the absolute mode begun by .org before the next segment header or the trailing rows
        // are written.
        line(out, ".reloc", "");
    }
};

}  // namespace

std::string ca65Source(std::span<const uint8_t> bytes, const SourceOptions& options) {
    return SourceWriter(bytes, options).write();
}

}  // namespace korvel::viewers

/*
 * Separates code from data by following control flow through the loaded regions. trace() runs a
 * work list of region and offset pairs: follow() walks one straight path, records instruction
 * lengths in code_ and queues the targets it meets. Once the list is empty, overlapping
 * instructions are settled, and only then are labels set, because place() reads the final code_ to
 * find the line an address belongs to. code_, label_ and landing_ run parallel to regions_,
 * indexed by region and then offset.
 */
#include "viewers/code_map.h"

#include "viewers/opcode_table.h"

namespace korvel::viewers {

namespace {

constexpr uint8_t OP_BRK = 0x00, OP_JSR = 0x20, OP_RTI = 0x40, OP_JMP = 0x4C, OP_RTS = 0x60,
                  OP_JMP_INDIRECT = 0x6C;

// After these the processor does not go on with the next byte.
bool endsFlow(uint8_t OP) {
    // JSR is absent because the subroutine is expected to return: tracing goes on both at its
    // target and behind it.
    return OP == OP_BRK || OP == OP_RTI || OP == OP_JMP || OP == OP_RTS || OP == OP_JMP_INDIRECT;
}

}  // namespace

const Opcode* documentedOpcode(uint8_t OP) {
    // STY abs,X and STX abs,Y do not exist on the documented chip; an assembler refuses them.
    if (OP == 0x9C || OP == 0x9E) return nullptr;
    return findOpcode(OP);
}

// An indirect jump gives nullopt, as its target is only known at run time. For a branch at 0x2000
// with b1 = 0xFE the result is 0x2000 + 2 - 2 = 0x2000, a loop onto itself.
std::optional<uint16_t> flowTarget(const Opcode& e, uint16_t pc, uint8_t b1, uint8_t b2) {
    if (e.type == RELATIVE) return static_cast<uint16_t>(pc + 2 + static_cast<int8_t>(b1));
    if (e.code == OP_JMP || e.code == OP_JSR) return static_cast<uint16_t>(b1 | b2 << 8);
    return std::nullopt;
}

// Only a view of the bytes is kept, so the caller's buffer must outlive the map. Each region must
// lie inside it, since byte() does not check.
CodeMap::CodeMap(std::span<const uint8_t> bytes, std::vector<Region> regions)
    : bytes_(bytes), regions_(std::move(regions)) {
    for (const Region& g : regions_) {
        code_.emplace_back(g.length, 0);
        label_.emplace_back(g.length, false);
        landing_.emplace_back(g.length, false);
    }
}

// Searches backwards so that the region loaded last wins where several overlap. Passing
// regions_.size() as `from` means no region is preferred.
std::optional<std::size_t> CodeMap::regionOf(uint32_t address, std::size_t from,
                                             std::size_t before) const {
    if (from < regions_.size() && regions_[from].covers(address)) return from;
    for (std::size_t i = std::min(before, regions_.size()); i-- > 0;)
        if (regions_[i].covers(address)) return i;
    return std::nullopt;
}

void CodeMap::trace(const std::vector<Entry>& entries) {
    std::vector<std::pair<std::size_t, std::size_t>> work;
    auto land = [&](std::size_t r, uint16_t address) {
        const std::size_t o = address - regions_[r].start;
        landing_[r][o] = true;
        work.emplace_back(r, o);
    };
    for (const Entry& e : entries) {
        auto r = regionOf(e.address, regions_.size(), e.before);
        if (!r) r = regionOf(e.address, regions_.size(), regions_.size());
        if (r) land(*r, e.address);
    }
    while (!work.empty()) {
        const auto [r, o] = work.back();
        work.pop_back();
        follow(r, o, work);
    }
    // Labels have to wait for this step, or operands of dropped instructions would be marked too.
    settleOverlaps();
    markOperands();
    for (const Entry& e : entries) markEntry(e);
}

void CodeMap::follow(std::size_t r, std::size_t o,
                     std::vector<std::pair<std::size_t, std::size_t>>& work) {
    const Region& g = regions_[r];
    // Stopping at an offset already recorded is what ends the trace of a loop in the program.
    while (o < g.length && code_[r][o] == 0) {
        const Opcode* e = documentedOpcode(byte(r, o));
        if (!e) return;
        const uint8_t n = OPERANT[e->type];
        if (o + n > g.length) return;  // cut off by the end of the segment
        const uint8_t b1 = n > 1 ? byte(r, o + 1) : 0;
        const uint8_t b2 = n > 2 ? byte(r, o + 2) : 0;
        const auto pc = static_cast<uint16_t>(g.start + o);
        // A branch across the end of the address space has no form an assembler accepts.
        const int32_t branch = pc + 2 + static_cast<int8_t>(b1);
        if (e->type == RELATIVE && (branch < 0 || branch > 0xFFFF)) return;
        code_[r][o] = n;
        if (const auto t = flowTarget(*e, pc, b1, b2)) {
            // A target outside the file is passed over, and the walk goes on behind the
            // instruction.
            if (const auto tr = regionOf(*t, r, regions_.size())) {
                const std::size_t to = *t - regions_[*tr].start;
                landing_[*tr][to] = true;
                work.emplace_back(*tr, to);
            }
        }
        if (endsFlow(e->code)) return;
        o += n;
    }
}

// Drops an instruction when another one starts, or a jump lands, on its operand bytes. With 2C A9
// 00 and a branch to the A9, the three-byte entry at 2C is cleared and the two-byte one at A9
// stays. A dropped instruction still counts against the one before it.
void CodeMap::settleOverlaps() {
    for (std::size_t r = 0; r < regions_.size(); ++r) {
        std::vector<std::size_t> dropped;
        const std::size_t length = regions_[r].length;
        for (std::size_t s = 0; s < length; ++s) {
            for (std::size_t k = 1; k < code_[r][s] && s + k < length; ++k) {
                if (code_[r][s + k] != 0 || landing_[r][s + k]) {
                    dropped.push_back(s);
                    break;
                }
            }
        }
        for (std::size_t s : dropped) code_[r][s] = 0;
    }
}

void CodeMap::markOperands() {
    for (std::size_t r = 0; r < regions_.size(); ++r) {
        for (std::size_t o = 0; o < regions_[r].length; ++o) {
            if (code_[r][o] == 0) continue;
            // The pointer cannot be null: a nonzero code_ entry was recorded only after
            // documentedOpcode found this byte.
            const Opcode& e = *findOpcode(byte(r, o));
            const uint8_t b1 = code_[r][o] > 1 ? byte(r, o + 1) : 0;
            const uint8_t b2 = code_[r][o] > 2 ? byte(r, o + 2) : 0;
            const auto pc = static_cast<uint16_t>(regions_[r].start + o);
            if (e.type == RELATIVE)
                mark(*flowTarget(e, pc, b1, b2), r);
            else if (e.type >= ABSOLUTE && e.type <= INDIRECT)
                mark(static_cast<uint16_t>(b1 | b2 << 8), r);
        }
    }
}

void CodeMap::mark(uint16_t address, std::size_t from) {
    if (const auto p = place(address, from)) label_[p->region][p->line] = true;
}

void CodeMap::markEntry(const Entry& e) {
    if (const auto p = place(e.address, regions_.size(), e.before))
        label_[p->region][p->line] = true;
}

std::optional<Place> CodeMap::place(uint16_t address, std::size_t from, std::size_t before) const {
    auto r = regionOf(address, from, before);
    if (!r) r = regionOf(address, from, regions_.size());
    if (!r) return std::nullopt;
    const std::size_t o = address - regions_[*r].start;
    // Inside an instruction (at most two bytes past its opcode): name its first byte.
    for (std::size_t d = 1; d <= 2 && d <= o; ++d)
        if (code_[*r][o - d] > d) return Place{*r, o - d, static_cast<uint16_t>(d)};
    return Place{*r, o, 0};
}

bool CodeMap::shared(uint16_t address) const {
    int n = 0;
    for (const Region& g : regions_) n += g.covers(address) ? 1 : 0;
    return n > 1;
}

}  // namespace korvel::viewers

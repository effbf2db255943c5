#pragma once
// Which bytes of a program are code: traced from its entry addresses through every branch,
// jump and subroutine call, as the processor would reach them, in place of a linear walk.
// Only documented NMOS opcodes count as code; so do not the bytes of an instruction that a
// branch or jump lands in the middle of (the "skip the next two bytes" trick with BIT): the
// instruction entered in the middle wins, the outer one stays data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "viewers/opcode_table.h"

namespace korvel::viewers {

// A stretch of the file loaded at `start` (one segment of a load file).
struct Region {
    uint16_t start = 0;
    std::size_t fileAt = 0;
    std::size_t length = 0;
    bool covers(uint32_t A) const { return A >= start && A < start + length; }
};

// Where code starts running: `address` in the last region that covers it among the first
// `before` regions (a run address: all of them; an init address: those loaded before it).
struct Entry {
    uint16_t address = 0;
    std::size_t before = 0;
};

// Where an address lies: region, offset of the line holding it (a label) and the distance
// from there (nonzero inside an instruction).
struct Place {
    std::size_t region = 0;
    std::size_t line = 0;
    uint16_t delta = 0;
};

class CodeMap {
public:
    CodeMap(std::span<const uint8_t> bytes, std::vector<Region> regions);

    // Traces from the entries, settles overlapping instructions and marks every label.
    void trace(const std::vector<Entry>& entries);
    // Marks a label for an address word the file stores (a RUN or INIT vector), placed like
    // the entry `e`.
    void markEntry(const Entry& e);

    const std::vector<Region>& regions() const { return regions_; }
    // Length of the instruction starting at offset `o` of region `r`; 0 for data.
    uint8_t codeAt(std::size_t r, std::size_t o) const { return code_[r][o]; }
    bool labelAt(std::size_t r, std::size_t o) const { return label_[r][o]; }
    // The place of `address`, seen from region `from` (preferred when it covers the address;
    // else the last of the first `before` regions that does, else the last of all that does).
    // nullopt for an address outside the file.
    std::optional<Place> place(uint16_t address, std::size_t from,
                               std::size_t before = SIZE_MAX) const;
    // True when more than one region loads `address` (its label then names the region too).
    bool shared(uint16_t address) const;
    // The operand bytes of the instruction at offset `o` of region `r`.
    uint8_t byte(std::size_t r, std::size_t o) const { return bytes_[regions_[r].fileAt + o]; }

private:
    std::span<const uint8_t> bytes_;
    std::vector<Region> regions_;
    std::vector<std::vector<uint8_t>> code_;  // per region: instruction length at each start
    std::vector<std::vector<bool>> label_;
    std::vector<std::vector<bool>> landing_;  // branch and jump targets

    std::optional<std::size_t> regionOf(uint32_t address, std::size_t from,
                                        std::size_t before) const;
    void follow(std::size_t r, std::size_t o,
                std::vector<std::pair<std::size_t, std::size_t>>& work);
    void settleOverlaps();
    void markOperands();
    void mark(uint16_t address, std::size_t from);
};

// The table entry of OP when it is a documented opcode that the assembler writes back to the
// same byte; nullptr for undocumented ones (0x9C and 0x9E stay data).
const Opcode* documentedOpcode(uint8_t OP);
// The target of the branch or absolute jump at `pc` (operand bytes b1, b2), if it has one.
std::optional<uint16_t> flowTarget(const Opcode& e, uint16_t pc, uint8_t b1, uint8_t b2);

}  // namespace korvel::viewers

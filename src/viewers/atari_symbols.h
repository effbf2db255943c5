#pragma once
// The usual names of the Atari's hardware registers (GTIA, POKEY, PIA, ANTIC), the operating
// system's variables in pages 0 to 3 and its ROM vectors, for disassembly operands. Several
// hardware addresses have one name when read and another when written (0xD01A reads nothing,
// writes COLBK; 0xD20A reads RANDOM, writes SKRES).
#include <array>
#include <cstdint>
#include <string_view>

namespace korvel::viewers {

enum class Access : uint8_t { Read, Write, Both };

struct AtariSymbol {
    uint16_t address;
    uint8_t size;  // bytes the name covers: a word variable also names its high byte (NAME+1)
    Access access;
    std::string_view name;
};

// The name for `address` and the offset into it (SAVMSC+1 for 0x59); the name whose access
// matches `write` is preferred. nullptr when the address has no name.
const AtariSymbol* findAtariSymbol(uint16_t address, bool write, uint16_t& offset);

}  // namespace korvel::viewers

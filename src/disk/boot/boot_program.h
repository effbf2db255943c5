#pragma once
// A binary load file read exactly as the boot loader reads it, so the writer refuses before
// writing what the loader would stop at: FF FF, then segments (start, end, data), FF FF allowed
// before any header, the file ending between segments. The RUN address is what RUNAD holds at
// the end: the first segment's start unless the file stores one.
//
// Also where the loader can go: the first page range, from $0700 up, then $0400 up, that no
// segment touches and that lies below the screen memory of a 40K machine ($9C00).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvel::disk::inline boot {

enum class BootProgramFault {
    None,
    NoLoadFile,  // no FF FF at the start, no segment at all, or an end below its start
    CutShort,    // the file ends inside a header or a segment's data
};

struct BootSegment {
    uint16_t start = 0, end = 0;
};

struct BootProgram {
    BootProgramFault fault = BootProgramFault::None;
    std::size_t faultAt = 0;  // file offset of the header at fault
    std::vector<BootSegment> segments;
    uint16_t run = 0;       // where the loader jumps at the end
    bool runGiven = false;  // the file stores a RUN address
    std::size_t inits = 0;  // segments after which INITAD holds an address of the program
};

// The file as the loader reads it.
BootProgram readBootProgram(std::span<const uint8_t> bytes);
// The loader's base for the program (a multiple of 256) or nullopt when no segment-free range
// is left; `sectorSize` sets the buffer's size.
std::optional<uint16_t> placeBootLoader(const BootProgram& program, int32_t sectorSize);
// True when a segment touches the pages of a loader at `base`.
bool overlapsBootLoader(const BootProgram& program, uint16_t base, int32_t sectorSize);

}  // namespace korvel::disk::inline boot

#pragma once
// A file as ca65 source that the cc65 suite assembles back to the very same bytes with
// "cl65 -t none -o FILE SOURCE": the header words of a binary load file as .word rows, each
// segment at its load address (.org), code traced from the run and init addresses (see
// code_map.h) as instructions, everything else as .byte rows, and a label, named after its
// address, at every address inside the file that the code refers to.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel::viewers {

struct SourceOptions {
    uint16_t org = 0x2000;  // load address of a file that is no binary load file
    bool symbols = false;   // name hardware registers and OS variables (equates at the top)
    std::string title;      // shown in the first comment line
    // Where the code of a file that is no load file starts (default: org), e.g. the boot code
    // at load address + 6 and the init address of boot sectors.
    std::vector<uint16_t> entries;
};

// The source text, lines ending in "\n".
std::string ca65Source(std::span<const uint8_t> bytes, const SourceOptions& options);

}  // namespace korvel::viewers

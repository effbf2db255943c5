#pragma once
// Boots a disk image on the 6502 interpreter as the OS does: the boot sectors read to the
// header's load address, DOSINI set, load address + 6 called. SIOV reads the image's sectors
// (a chosen sector fails), and the run stops where the program takes over: an INIT call
// (recorded and returned from) or the RUN jump, or where the loader stops on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk/image/disk_image.h"
#include "support/cpu6502.h"

namespace korvel::test {

struct InitCall {
    uint16_t address = 0;
    std::vector<uint8_t> memory;  // all 64 KB as the INIT routine found them
};

struct BootRun {
    Cpu6502 cpu;
    std::vector<InitCall> inits;
    std::optional<uint16_t> run;  // where the loader jumped in the end
    std::string message;          // the first screen line, trimmed, when the loader stopped
    bool stopped = false;         // the loader spins on itself
    bool badDcb = false;          // a read of the wrong device, command, size or sector
    bool returned = false;        // the loader returned to the OS
    std::vector<int32_t> sectorsRead;
};

inline constexpr uint16_t SCREEN = 0x9C40;  // SAVMSC of a 40K machine with BASIC on

// Boots `image`; every read of `failingSector` reports a device error.
BootRun bootImage(const disk::DiskImage& image, int32_t failingSector = 0);

}  // namespace korvel::test

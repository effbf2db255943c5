#pragma once
// A binary load file that tells, by a file it writes to H1:, how it was loaded: segments in
// several places (one at $0700, where DOS boot sectors and most boot loaders sit), two INIT
// segments and a RUN segment. Hand-assembled 6502 code; no DOS needed (CIO and the H: device).
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

// The name the program writes to H1: (a host file in the emulator's H1: folder).
inline constexpr const char* REPORT_FILE = "RESULT.TXT";

struct TestProgram {
    std::vector<uint8_t> file;  // the binary load file
    std::string report;         // what it writes to H1:RESULT.TXT when loaded right
};

// Code at `code`; data segments at $0700 (300 bytes, across sector and page boundaries) and
// at $5000 (200 bytes); the first INIT writes 'I' to $0680, the second copies it plus one to
// $0681 (so 'J' shows they ran in order), each counts its calls; RUN writes $0680-$0681, the
// two counts and both data segments to H1:RESULT.TXT, then reads E: (the emulator's empty
// input ends it).
TestProgram loadReportProgram(uint16_t code);

}  // namespace korvel::test

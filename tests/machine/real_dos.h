#pragma once
// Real DOS 2.0S, DOS 2.5 and MyDOS 4.53: their boot sectors and DOS.SYS, as the shared test
// images hold them (128-byte sectors) or as that DOS itself writes them onto a blank
// double-density disk in the emulator (256-byte sectors).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvel::test {

enum class RealDos { Dos20S, Dos25, MyDos };

struct DosFiles {
    std::vector<uint8_t> boot;    // sectors 1-3
    std::vector<uint8_t> dosSys;  // DOS.SYS
    std::string problem;          // why there are none ("" when there are)
};

// Made once per DOS and sector size in a test run (thread-safe).
const DosFiles& dosFiles(RealDos dos, int32_t sectorSize);
const char* dosName(RealDos dos);

}  // namespace korvel::test

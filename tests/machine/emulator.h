#pragma once
// The headless Atari emulator of ../shared/tools/atari800 as the judge of what korvel-cli
// writes: a disk booted as the machine boots it, and dos-run, where the real DOS on a disk lists,
// reads and writes it through itself. Tests skip when the emulator (or python3 for dos-run) is
// absent.
#include <filesystem>
#include <string>
#include <vector>

namespace korvel::test {

std::filesystem::path emulatorDir();
// True when the emulator and dos-run can be run here.
bool haveEmulator();

struct EmulatorRun {
    int status = -1;     // exit status; -1 when killed at the time limit
    std::string output;  // stdout and stderr
};

// Boots `image` in drive 1 without BASIC, H1: = `hostDir` (readable and writable). Ends when
// the emulator exits (a program that reads E: ends it: its input is empty), jams or runs
// `seconds`.
EmulatorRun bootDisk(const std::filesystem::path& image, const std::filesystem::path& hostDir,
                     int seconds);

// dos-run IMAGE COMMANDS OUTDIR: `commands` one a line; the image is changed in place.
EmulatorRun dosRun(const std::filesystem::path& image, const std::vector<std::string>& commands,
                   const std::filesystem::path& outDir, int seconds);

// Boots `dosImage` (a real DOS disk, changed) with `target` in drive 2 and has that DOS write
// DOS.SYS to drive 2: DOS writes its own DOS.SYS and boot sectors for the target's density.
EmulatorRun writeDosFiles(const std::filesystem::path& dosImage,
                          const std::filesystem::path& target, const std::filesystem::path& outDir,
                          int seconds);

// A text file the Atari wrote: lines end in $9B.
std::vector<std::string> atariLines(const std::filesystem::path& file);

}  // namespace korvel::test

#define KORVEL_REQUIRE_EMULATOR()                                                      \
    do {                                                                               \
        if (!korvel::test::haveEmulator()) GTEST_SKIP() << "no emulator (or python3)"; \
    } while (0)

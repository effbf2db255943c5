#pragma once
// What the fuzz entry points share: dialogs that answer without a user, a sink that checks
// every generated line, the private scratch folder of the process, and opening an image and
// walking its directory tree the way the programs do.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "viewers/line_sink.h"

namespace korvel::fuzz {

// Message boxes are counted and answered with OK or `yesNo`; input boxes take the next queued
// answer and count as cancelled once the queue is empty.
struct FuzzDialogs : platform::Dialogs {
    std::deque<std::optional<std::string>> inputs;
    platform::Answer yesNo = platform::Answer::Yes;
    int shown = 0;

    platform::Answer message(std::string_view text, platform::Icon icon,
                             platform::Buttons buttons) override;
    std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                     std::string_view proposed) override;
};

// The language, the dialogs and the disk state one input runs against, made fresh per input
// as korvel-cli makes them per command.
struct FuzzSession {
    FuzzDialogs dialogs;
    lang::Sprache sprache;
    disk::AtariDisk disk{dialogs, sprache};
};

// Lines a generator may give per view: a whole 32 KiB file as hex dump or disassembly is a few
// thousand, and every line costs under the sanitizers; a few screens reach every kind of line.
// Beyond it the sink is full, as the text window is after TEXT_AREA_MAX_LINES.
inline constexpr std::size_t MAX_FUZZ_LINES = 256;

// Takes the lines of a generator without keeping them (at most MAX_FUZZ_LINES); stops the
// process when a line is not valid UTF-8, since the text window and korvel-cli take every line
// as UTF-8.
struct CheckedSink : viewers::LineSink {
    std::size_t lines = 0;
    bool append(std::string_view line) override;
};

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool validUtf8(std::string_view text);
// Reports `what` on stderr and aborts: an entry point found a broken promise of the core.
[[noreturn]] void fail(std::string_view what);
// Aborts through fail() when `text` is not valid UTF-8.
void requireUtf8(std::string_view text, std::string_view where);

// A folder of this process only (mkdtemp under $TMPDIR or /tmp), made on first use and
// removed with its files when the process exits normally.
const std::string& scratchFolder();
// Writes `bytes` to scratchFolder()/name, replacing it; returns the path.
std::string writeScratchFile(const std::string& name, std::span<const uint8_t> bytes);

// Name the image is stored under: ".ATR" when it starts with the ATR signature 96 02, ".XFD"
// otherwise, so both format checks see input.
std::string imageName(std::span<const uint8_t> bytes);

// Opens the bytes as the main window opens an image row (LADEIMAGE): format check, working
// copy in the scratch folder, root level. False where the programs stop: an unusable or
// unreadable image, or a SpartaDOS disk unless `allowSparta` (as korvel-cli reads them).
// With inMemory the working copy maps the image file as korvel-cli's does, instead of being
// mirrored to the scratch folder as the desktop's is.
bool openImage(disk::AtariDisk& disk, std::span<const uint8_t> bytes, bool inMemory = false,
               bool allowSparta = false);

// Listings a walk makes at most, so one input cannot keep the harness busy for long.
inline constexpr int MAX_LISTINGS = 32;

// A number taken from the input (its size and last bytes) that picks which of several views or
// answers one input gets: each input does one, and mutations reach all of them.
uint32_t pick(std::span<const uint8_t> bytes);

// Lists the current level and, depth first, every subdirectory below it that was not listed
// before, as korvel-cli ls -R does; `visit` runs after each listing with ATLISTE's result and
// may sort or read files. Leaves STX where it started.
void forEachLevel(disk::AtariDisk& disk, const std::function<void(int32_t last)>& visit);

}  // namespace korvel::fuzz

#pragma once
// What a disk is, in words: its file system, its boot header, a known loader and the program it
// carries. korvel-cli's info prints these facts; the desktop program names a disk it cannot
// change with the same words.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "disk/probe/disk_identity.h"
#include "lang/sprache.h"

namespace korvel::disk::inline probe {

// The program a loader carries, as far as the image holds it.
struct LoaderProgramFacts {
    int64_t bytes = 0;                                  // as the loader's table gives it
    int64_t present = 0;                                // of those, on the image
    std::vector<std::pair<uint16_t, uint16_t>> ranges;  // load ranges, vectors left out
    std::optional<uint16_t> run;
};
LoaderProgramFacts loaderProgramFacts(const AtariDisk& disk, const LoaderFinding& loader);

// "DOS 2.0S", "SpartaDOS/BW-DOS 2.1", "keines"/"none" ...
std::string fileSystemWords(const AtariDisk& disk, const DiskIdentity& id, const lang::Sprache& sp);
// "2.0S"/"2.0D" for DOS 2, SpartaDOS's version byte as major.minor; "" where none is recorded.
std::string fileSystemVersion(const AtariDisk& disk, const DiskIdentity& id);
// "3 sectors to $0700-$087F, init $0700, flags $00" (or: sector 1 is not on the image).
std::string bootWords(const AtariDisk& disk, const BootHeader& header, const lang::Sprache& sp);
// "KBOOT, program of 8192 bytes, loads $2000-$3FFF, run $2000".
std::string loaderWords(const LoaderFinding& loader, const LoaderProgramFacts& program,
                        const lang::Sprache& sp);
// "No file system on this disk: boot: ... (see korvel-cli boot)".
std::string noFileSystemWords(const AtariDisk& disk, const DiskIdentity& id,
                              const lang::Sprache& sp);

// Text with %1, %2, ... replaced by `values` in order.
std::string filledText(std::string_view text, const std::vector<std::string>& values);
// "$0700" (four hex digits).
std::string hexWord(uint32_t value);

}  // namespace korvel::disk::inline probe

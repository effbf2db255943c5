#pragma once
// Boot loaders that carry a program: a disk without a file system whose boot sectors load a
// program stored behind them. Each known loader is one row of the table in known_loaders.cpp:
// its kind name and a function that recognises it from the boot header and the image's
// bytes. A new loader adds its row there (and its recogniser in a file of its own).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "disk/probe/boot_header.h"

namespace korvel::disk::inline probe {

// Where a loader keeps its program in the image's bytes.
struct LoaderFinding {
    std::string_view kind;      // the table row's name ("kboot")
    std::size_t programAt = 0;  // offset of the program in the image's bytes
    int64_t programBytes = 0;   // its length as the loader records it
    int64_t presentBytes = 0;   // of those, the bytes the image holds
};

// The image's bytes: every sector in order, as an ATR stores them (sectors 1-3 of a
// double-density disk 128 bytes long).
struct BootView {
    BootHeader header;
    std::span<const uint8_t> body;
};

using LoaderRecogniser = std::optional<LoaderFinding> (*)(const BootView& view);

struct KnownLoader {
    std::string_view kind;
    LoaderRecogniser recognise;
};

// The first loader of the table that recognises the disk.
std::optional<LoaderFinding> findLoader(const BootView& view);

// KBoot: three boot sectors to $0700, the binary load file from sector 4 on, its length at
// bytes 9-11 of sector 1.
std::optional<LoaderFinding> recogniseKBoot(const BootView& view);

}  // namespace korvel::disk::inline probe

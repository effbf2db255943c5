#pragma once
// Load files and boot disks for the loader tests, made by the project's own writer.
#include <cstdint>
#include <string>
#include <vector>

#include "disk/boot/boot_disk.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::test {

struct Segment {
    uint16_t start = 0;
    std::vector<uint8_t> data;
    int markers = 0;  // FF FF marks before the header (the first segment always has one)
};

// A segment of `n` bytes whose values follow from the address and `seed`, so every byte can be
// checked and segments loaded over each other told apart.
Segment filled(uint16_t start, std::size_t n, int markers = 0, int seed = 0);
// A segment storing a word at RUNAD ($2E0) or INITAD ($2E2).
Segment runAt(uint16_t address, int markers = 0);
Segment initAt(uint16_t address, int markers = 0);
// The sectors of the file starting at `first`, along its link bytes.
std::vector<int32_t> chainOf(const disk::DiskEditor& editor, int32_t first);
// The load file of the segments.
std::vector<uint8_t> loadFile(const std::vector<Segment>& segments);

// A blank disk of a writer format: "dos2-sd", "dos25-ed", "dos2-dd", "mydos-dd-big".
disk::DiskEditor blankEditor(const std::string& format);
// A new disk of `format` holding `program` as PROGRAM.COM with the loader for it.
disk::DiskEditor bootDisk(const std::string& format, const std::vector<uint8_t>& program,
                          disk::BootDiskResult* result = nullptr);

}  // namespace korvel::test

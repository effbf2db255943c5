#pragma once
// Making a disk boot straight into a program: the program stays an ordinary file of the disk
// (DOS lists and reads it), and the boot loader in sectors 1-3 loads it at power-on.
#include <cstdint>
#include <span>
#include <string_view>

#include "disk/boot/boot_loader.h"
#include "disk/boot/boot_program.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::disk::inline boot {

enum class BootDiskFault {
    None,
    Program,          // the file is no load file the loader can take (see program.fault)
    NoRoomForLoader,  // the segments leave no place for the loader below $9C00
    Edit,             // the file could not be stored (see edit)
};

struct BootDiskResult {
    BootDiskFault fault = BootDiskFault::None;
    BootProgram program;
    EditError edit;
    EditDone done;           // the stored file
    BootLoaderSetup loader;  // where the loader went

    explicit operator bool() const { return fault == BootDiskFault::None; }
};

// The program checked and the loader placed, nothing written (fault None, Program or
// NoRoomForLoader).
BootDiskResult planBootDisk(std::span<const uint8_t> program, int32_t sectorSize);
// Stores `program` as `name` in the directory `dirPath` and writes the loader for it; on any
// fault the editor is unchanged.
BootDiskResult addBootProgram(DiskEditor& editor, std::string_view dirPath, const AtariName& name,
                              std::span<const uint8_t> program, bool replace);
// Writes the loader for a file the disk already holds from sector `first` with these bytes;
// on a fault the editor is unchanged.
BootDiskResult bootIntoFile(DiskEditor& editor, int32_t first, std::span<const uint8_t> program);

}  // namespace korvel::disk::inline boot

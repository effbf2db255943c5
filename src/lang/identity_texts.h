#pragma once
// The words about what an image is (container, file system, boot header, loader) and about
// packed and incomplete images, German and English: korvel-cli's info and the desktop program's
// status line name a disk alike.
#include <array>
#include <string_view>

#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of IDENTITY_ROWS, numbered from 1 like every language table.
enum IdentityText : int {
    ID_CONTAINER = 1,        // info label
    ID_FILE_SYSTEM = 2,      // info label
    ID_BOOT = 3,             // info label
    ID_LOADER = 4,           // info label
    ID_IMAGE_EXTENT = 5,     // info label
    ID_NONE = 6,             // no file system
    ID_BOOT_LINE = 7,        // %1 sectors to %2-%3, init %4, flags %5
    ID_LOADER_LINE = 8,      // %1: program of %2 bytes
    ID_LOADS = 9,            // loads %1
    ID_RUN = 10,             // run %1
    ID_EXTENT_LINE = 11,     // the header describes %1 sectors, the file holds %2 in full
    ID_MISSING = 12,         // %1 bytes missing
    ID_EXTRA = 13,           // %1 bytes after the last sector
    ID_PROGRAM_CUT = 14,     // only %1 bytes of it are on the image
    ID_PACKED_DAMAGED = 15,  // message
    ID_PACKED_LARGE = 16,
    ID_DCM_MULTI = 17,
    ID_PACKED_NO_IMAGE = 18,
    ID_PACKED_CHANGE = 19,
    ID_NO_FILE_SYSTEM = 20,   // ls / check of a disk without a file system
    ID_SEE_BOOT = 21,         // hint to the boot command
    ID_BOOT_MISSING = 22,     // the image lacks sectors the boot header asks for
    ID_NO_BOOT_SECTOR = 23,   // sector 1 is not on the image
    ID_LOADS_AT_BOOT = 24,    // boot command: what the OS loads
    ID_CONVERTED = 25,        // convert: written
    ID_CONVERT_PARTIAL = 26,  // convert: the sectors the file holds only
    ID_BOOT_LOAD_LINE = 27,   // sectors %1-%2 (%3 bytes) to $%4-$%5, then runs $%6
    ID_OUTPUT_EXISTS = 28,    // convert: the target exists
    ID_OUTPUT_PACKED = 29,    // convert: the target's name says packed
};

extern const std::array<TextRow, 29> IDENTITY_ROWS;

}  // namespace korvel::lang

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
    ID_PROTECTED_CHANGE = 30,
    ID_PROTECTION = 31,          // info label
    ID_PROTECTION_NONE = 32,     // every sector once, read without error
    ID_PROTECTION_MISSING = 33,  // %1 missing (%2)
    ID_PROTECTION_DUPLICATED = 34,
    ID_PROTECTION_CRC = 35,
    ID_PROTECTION_WEAK = 36,
    ID_PROTECTION_OTHER = 37,
    ID_PROTECTION_LOST = 38,  // convert: the protection is not kept
    ID_COPY_LINE = 39,        // sector: copy %1 of %2, status $%3 (%4)
    ID_COPY_GOOD = 40,
    ID_SECTOR_MISSING = 41,  // sector: no copy on the disk, zeros shown
    ID_COPY_CRC = 42,        // a copy's faults
    ID_COPY_WEAK = 43,
    ID_COPY_OTHER = 44,
    ID_ARCHIVE = 45,  // info label: the archive the image is in
    ID_ARCHIVE_UNREADABLE = 46,
    ID_ARCHIVE_NO_LIBRARY = 47,
    ID_ARCHIVE_DAMAGED = 48,
    ID_ARCHIVE_ENCRYPTED = 49,
    ID_ARCHIVE_LARGE = 50,
    ID_ARCHIVE_MANY = 51,
    ID_ARCHIVE_NOT_FOUND = 52,
    ID_ARCHIVE_DEEP = 53,
    ID_ARCHIVE_NO_IMAGE = 54,
    ID_ARCHIVE_SEVERAL = 55,  // %1 images: name one
    ID_ARCHIVE_CHANGE = 56,   // inside %1: extract it first
};

extern const std::array<TextRow, 56> IDENTITY_ROWS;

}  // namespace korvel::lang

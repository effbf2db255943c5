#pragma once
// Texts of making a boot disk from a binary load file (korvel-cli boot-disk and build
// --autorun, the main window's "Boot disk from program …"), German and English.
#include <array>
#include <string>
#include <string_view>

#include "lang/sprache.h"
#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of BOOT_DISK_ROWS.
enum BootDiskText : int {
    BD_NO_LOAD_FILE = 1,  // %1: file offset of the header at fault
    BD_CUT_SHORT,         // %1: file offset of the segment cut short
    BD_NO_ROOM,           // %1: bytes the loader needs
    BD_LOADER_AT,         // %1-%2: the loader's memory, %3: the program
    BD_RUN_DEFAULT,       // %1: the first segment's address
    BD_BAD_NAME,
    BD_AUTORUN_MISSING,
    BD_LARGER_FORMAT,
    BD_PICK_CAPTION,
    BD_PICK_FILTER,
};
extern const std::array<TextRow, 10> BOOT_DISK_ROWS;

// Row `row` with %1, %2, %3 replaced.
std::string bootDiskText(const Sprache& sprache, BootDiskText row, std::string_view one = {},
                         std::string_view two = {}, std::string_view three = {});
}  // namespace korvel::lang

#pragma once
// korvel-cli's messages about SpartaDOS disks, German and English.
#include <array>
#include <string_view>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of SPARTA_MSG_ROWS, numbered from 1 like every language table.
enum SpartaMsg : int {
    SPARTA_SECTOR_SIZE = 1,   // the boot sector's sector size is not the image's
    SPARTA_MAIN_OUTSIDE = 2,  // the main directory's first map lies outside the disk
    SPARTA_DIRECTORY_CUT = 3  // a directory could be read only in part
};

extern const std::array<lang::TextRow, 3> SPARTA_MSG_ROWS;

}  // namespace korvel::cli::inline texts

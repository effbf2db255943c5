#pragma once
// Messages of korvel-cli itself (situations the windows never meet, such as a path typed on the
// command line), German and English like the program's other tables.
#include <array>
#include <string_view>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of CLI_MSG_ROWS, numbered from 1 like every language table.
enum CliMsg : int {
    CLI_NOT_FOUND = 1,        // no entry of that name in the directory
    CLI_NOT_A_FILE = 2,       // the path names a subdirectory where a file is wanted
    CLI_NOT_A_DIRECTORY = 3,  // the path walks through a file
    CLI_BAD_START = 4,        // the entry's first sector lies outside the disk
    CLI_CHAIN_CUT = 5,        // the sector chain broke off or looped
    CLI_TOO_DEEP = 6,         // more nested subdirectories than the path stack holds
    CLI_ALREADY_LISTED = 7,   // a subdirectory pointing at a directory listed before
    CLI_TEXT_CUT = 8,         // plain text stops at the file buffer's size
    CLI_LIST_TRUNCATED = 9,   // a directory with more entries than ALISTE's 128 rows
    CLI_SECTOR_OUTSIDE = 10,  // a sector number outside 1..SEK_MAX
    CLI_IMAGE_CHANGED = 11,   // the image file was cut short while it was read
    CLI_PAST_END_ONE = 12,    // check: "%1": the name of the one entry past the end mark
    CLI_PAST_END_MANY = 13,   // check: "%1" entries past the end mark, "%2" their names
};

extern const std::array<lang::TextRow, 13> CLI_MSG_ROWS;

}  // namespace korvel::cli::inline texts

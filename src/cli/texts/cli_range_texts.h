#pragma once
// Messages of korvel-cli for a --start or --segment value outside what the file has (a usage
// error, followed by the valid range), German and English.
#include <array>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of CLI_RANGE_ROWS, numbered from 1 like every language table.
enum CliRangeMsg : int {
    RANGE_NO_SEGMENT = 1,     // a start address in none of the load file's segments
    RANGE_NO_BYTE = 2,        // a byte number outside the file (or no number at all)
    RANGE_NO_SEGMENT_NR = 3,  // a segment number the file does not have
    RANGE_NOT_LOAD_FILE = 4,  // the range of a file that has no segments
};

extern const std::array<lang::TextRow, 4> CLI_RANGE_ROWS;

}  // namespace korvel::cli::inline texts

#pragma once
// Messages of korvel-cli extract for entries that share their sectors with files written
// already and for lines summarised after many of one kind, German and English. "%1" and "%2"
// stand for the values filled in.
#include <array>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of EXTRACT_ROWS, numbered from 1 like every language table.
enum ExtractMsg : int {
    EXTRACT_CROSS_LINKED = 1,          // %1 the first shared sector, %2 the file that holds it
    EXTRACT_MORE_LINES = 2,            // %1 entries not listed, %2 their status
    EXTRACT_CROSS_LINKED_WRITTEN = 3,  // as 1, the file written all the same
};

extern const std::array<lang::TextRow, 3> EXTRACT_ROWS;

}  // namespace korvel::cli::inline texts

#pragma once
// Words of the file kinds that "ls --long" shows (the content of a file, told from its bytes),
// German and English like the program's other tables.
#include <array>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of KIND_ROWS, numbered from 1 like every language table.
enum KindText : int {
    KIND_EMPTY = 1,
    KIND_LOAD = 2,
    KIND_SEGMENT = 3,
    KIND_SEGMENTS = 4,
    KIND_ATARI_BASIC = 5,
    KIND_TURBO_BASIC = 6,
    KIND_ATASCII_TEXT = 7,
    KIND_TEXT = 8,
    KIND_EOL = 9,
    KIND_PICTURE = 10,
    KIND_KOALA = 11,
    KIND_SCREEN_ROWS = 12,
    KIND_COLOURS = 13,
    KIND_CHARSET = 14,
    KIND_CHARACTERS = 15,
    KIND_DATA = 16,
};

extern const std::array<lang::TextRow, 16> KIND_ROWS;

}  // namespace korvel::cli::inline texts

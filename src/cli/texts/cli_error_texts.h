#pragma once
// Messages of korvel-cli for PC paths it will not use, German and English.
#include <array>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of CLI_ERROR_ROWS, numbered from 1 like every language table.
enum CliErrorMsg : int {
    ERR_IN_THE_WAY = 1,  // a file or symbolic link where a folder is to be made or entered
};

extern const std::array<lang::TextRow, 1> CLI_ERROR_ROWS;

}  // namespace korvel::cli::inline texts

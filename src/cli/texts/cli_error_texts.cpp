/*
 * Gives ERR_IN_THE_WAY its German and English wording, looked up by row number.
 */
#include "cli/texts/cli_error_texts.h"

namespace korvel::cli::inline texts {

const std::array<lang::TextRow, 1> CLI_ERROR_ROWS = {{
    {"Eine Datei oder ein Link dieses Namens ist im Weg",
     "A file or link of that name is in the way"},
}};

}  // namespace korvel::cli::inline texts

/*
 * Supplies the wording for --start and --segment values outside the file, German before English.
 * CliRangeMsg counts these rows from 1, so their order is fixed by that enum.
 */
#include "cli/texts/cli_range_texts.h"

namespace korvel::cli::inline texts {

const std::array<lang::TextRow, 4> CLI_RANGE_ROWS = {{
    {"liegt in keinem Segment dieser Ladedatei", "lies in no segment of this load file"},
    {"ist keine Bytenummer dieser Datei", "is not a byte number of this file"},
    {"ist kein Segment dieser Datei", "is not a segment of this file"},
    {"keine, die Datei ist keine Ladedatei", "none, the file is no binary load file"},
}};

}  // namespace korvel::cli::inline texts

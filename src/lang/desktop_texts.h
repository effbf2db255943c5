#pragma once
// Messages of the desktop program for situations the other tables have no row for: a help
// document no viewer can show, a start folder that cannot be written, an image file that
// vanished, a file whose first sector lies outside the disk, a file copied only in part.
#include <array>
#include <string>
#include <string_view>

#include "lang/sprache.h"
#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of DESKTOP_MSG_ROWS, numbered from 1 like every language table.
enum DesktopMsg : int {
    DESKTOP_NO_PDF_VIEWER = 1,    // the desktop could not open the help document
    DESKTOP_START_FOLDER_RO = 2,  // settings and working copy cannot be written there
    DESKTOP_IMAGE_GONE = 3,       // the selected image file was renamed or deleted
    DESKTOP_BAD_START = 4,        // the file's first sector lies outside the disk
    DESKTOP_CHAIN_LOOPS = 5,      // a copied file's sector chain comes back to one of its sectors
    DESKTOP_CHAIN_BROKEN = 6,     // a copied file's sector chain leads outside the disk
};

extern const std::array<TextRow, 6> DESKTOP_MSG_ROWS;

// Row `row` in the current language with `subject` (a path, a name) on a line of its own.
std::string desktopMessage(const Sprache& sprache, DesktopMsg row, std::string_view subject);

}  // namespace korvel::lang

#pragma once
// Texts of the disk doctor (the sector map, deleted files, the comparison of two images), for
// korvel-cli and the desktop program alike. German and English.
#include <array>
#include <string>
#include <string_view>

#include "lang/sprache.h"
#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of DOCTOR_ROWS. The ten uses of a sector come first, in the sector map's legend order.
enum DoctorText : int {
    DR_USE_BOOT = 1,
    DR_USE_VTOC,
    DR_USE_DIRECTORY,
    DR_USE_FILE,
    DR_USE_FREE,
    DR_USE_DELETED,
    DR_USE_LOST,
    DR_USE_CROSS_LINKED,
    DR_USE_OUTSIDE,
    DR_USE_MISSING,
    DR_MAP_MENU,          // the menu entry of the sector map window
    DR_DELETED_MENU,      // the menu entry of the deleted files window
    DR_MAP_TITLE,         // %1 the image
    DR_DELETED_TITLE,     // %1 the image
    DR_SECTOR,            // %1 the sector number
    DR_RECOVERY_WHOLE,    // sureness of a deleted file
    DR_RECOVERY_PARTIAL,  // %1 sectors provable of %2 (%2 filled by the caller)
    DR_RECOVERY_NONE,
    DR_COLUMN_NAME,
    DR_COLUMN_SECTORS,
    DR_COLUMN_FIRST,
    DR_COLUMN_SURENESS,
    DR_RESTORE,            // button
    DR_SAVE_AS,            // button
    DR_NOTHING_DELETED,    // no deleted entries on the disk
    DR_DIFFERING_SECTORS,  // the sector editor's look before saving: %1 count
    DR_NO_DIFFERENCE,      // the sector editor changed nothing
    DR_SHOW_CHANGES,       // the sector editor's list of changed sectors before saving
    DR_UNDO_EDIT,          // the sector editor's undo of a byte edit
    DR_REDO_EDIT,          // ... and its redo
};
extern const std::array<TextRow, 30> DOCTOR_ROWS;

// Row `row` with %1 and %2 replaced.
std::string doctorText(const Sprache& sprache, DoctorText row, std::string_view one = {},
                       std::string_view two = {});

}  // namespace korvel::lang

#pragma once
// More texts of the main window's disk menu: what undo will undo, the free-sector field, the
// context menu, questions and notes that read right for one name or one sector, and the notes
// for a disk that was damaged before or changed by another program. German and English.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang/sprache.h"
#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of DISK_MENU_ROWS.
enum DiskMenuText : int {
    DM_UNDO_DELETE = 1,  // %1: the entry
    DM_UNDO_REMOVE_DIR,  // %1: the directory
    DM_UNDO_RENAME,      // %1: the old name
    DM_UNDO_LOCK,        // %1: the file
    DM_UNDO_UNLOCK,      // %1: the file
    DM_UNDO_NEW_FOLDER,  // %1: the folder
    DM_UNDO_COPY_ONE,    // %1: the PC name
    DM_UNDO_COPY_MANY,   // %1: how many
    DM_FREE_CAPTION,     // caption of the free-sector field
    DM_COPY_FOLDER_IN,   // menu: copy a PC folder onto the disk
    DM_ASK_REPLACE_ONE,  // %1: the name
    DM_SECTOR_ONE,       // %1 sector
    DM_SECTOR_MANY,      // %1 sectors
    DM_DAMAGED_BEFORE,   // a change on a damaged disk that did not make it worse
    DM_IMAGE_CHANGED,    // the image changed since it was listed: listed again, nothing changed
    DM_SECTOR_EDITED,    // the sector editor changed the working copy: no drop
    DM_DROP_INTO,        // status of a drag over a folder row; %1: the folder
    DM_NOT_CHANGEABLE,   // status line of a disk without a file system KORVEL changes; %1: what
                         // the disk is
    DM_NO_FREE_COUNT,    // the free field of such a disk
    DM_PROGRAM_TOO_BIG,  // boot disk: the chosen format is too small; %1: the sectors needed
    DM_UNDO_RESTORE,     // %1: the deleted file brought back
};
extern const std::array<TextRow, 21> DISK_MENU_ROWS;

// Row `row` with %1 replaced by `one`.
std::string diskMenuText(const Sprache& sprache, DiskMenuText row, std::string_view one = {});

// "1 Sektor" / "2 Sektoren" ("1 sector" / "2 sectors").
std::string sectorCount(const Sprache& sprache, int64_t count);

}  // namespace korvel::lang

#pragma once
// Texts of the main window's disk-changing commands (copy files onto the disk, delete, rename,
// lock, new folder, new image, undo): menu captions, toolbar hints, questions, prompts and
// messages, German and English.
#include <array>
#include <string>
#include <string_view>

#include "lang/sprache.h"
#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of CHANGE_MENU_ROWS.
enum ChangeMenu : int {
    CM_DISK = 1,  // the menu's title
    CM_COPY_IN,
    CM_DELETE,
    CM_RENAME,
    CM_LOCK,
    CM_UNLOCK,
    CM_NEW_FOLDER,
    CM_NEW_IMAGE,
    CM_UNDO,
    CM_BOOT_DISK,
};
extern const std::array<TextRow, 10> CHANGE_MENU_ROWS;

// Rows of CHANGE_HINT_ROWS (toolbar hints).
enum ChangeHint : int { CH_COPY_IN = 1, CH_DELETE, CH_UNDO, CH_NEW_IMAGE };
extern const std::array<TextRow, 4> CHANGE_HINT_ROWS;

// Rows of CHANGE_MSG_ROWS. Rows 1-15 follow disk::EditErrorKind (None is 0).
enum ChangeMsg : int {
    CG_NOT_AN_IMAGE = 1,
    CG_SPARTA,
    CG_UNKNOWN_DOS,
    CG_WRONG_GEOMETRY,
    CG_NOT_FOUND,
    CG_NOT_A_DIRECTORY,
    CG_IS_A_DIRECTORY,
    CG_EXISTS,
    CG_LOCKED,
    CG_BAD_NAME,
    CG_DISK_FULL,  // %1 needed ("12 Sektoren", see sectorCount), %2 free
    CG_DIRECTORY_FULL,
    CG_NO_SUBDIRECTORIES,
    CG_NOT_EMPTY,
    CG_DAMAGED,
    CG_RESULT_DAMAGED,
    CG_READ_ONLY_IMAGE,
    CG_READ_ONLY_FOLDER,
    CG_ASK_DELETE_FILE,
    CG_ASK_DELETE_DIR,
    CG_ASK_REPLACE,  // %1: the names
    CG_RENAME_CAPTION,
    CG_RENAME_PROMPT,
    CG_FOLDER_CAPTION,
    CG_FOLDER_PROMPT,
    CG_PC_NAME_CAPTION,
    CG_PC_NAME_PROMPT,  // %1: the PC name
    CG_NOT_A_FILE,
    CG_PC_FILE_UNREADABLE,
    CG_CHANGED_OUTSIDE,
    CG_NEW_IMAGE_CAPTION,
    CG_NEW_IMAGE_NAME,
    CG_NEW_IMAGE_FORMAT,
    CG_NEW_IMAGE_SECTORS,
    CG_NEW_IMAGE_SECTOR_SIZE,
    CG_IMAGE_EXISTS,
    CG_IMAGE_NAME_BAD,
    CG_XFD_SIZE,
    CG_MYDOS_SIZE,
    CG_FORMAT_DOS2_SD,
    CG_FORMAT_DOS25_ED,
    CG_FORMAT_DOS2_DD,
    CG_FORMAT_MYDOS_SD,
    CG_FORMAT_MYDOS_ED,
    CG_FORMAT_MYDOS_DD,
    CG_FORMAT_MYDOS_ANY,
    CG_WRITE_FAILED,
    CG_IMAGE_BUSY,  // %1: seconds waited
    CG_IMAGE_CHANGED,
    CG_IMAGE_LINK,
    CG_OWNER_NOT_KEPT,
    CG_HARD_LINKS,  // %1: the image's names
    CG_NOT_REGULAR,
    CG_BITMAP_DAMAGED,  // added to CG_DISK_FULL when the VTOC's count is not what is free
    CG_TOO_DEEP,        // %1: the deepest level listed
};
extern const std::array<TextRow, 55> CHANGE_MSG_ROWS;

// Row `row` of CHANGE_MSG_ROWS with %1 and %2 replaced and, when not empty, `subject` (a name,
// a path) on a line of its own.
std::string changeMessage(const Sprache& sprache, ChangeMsg row, std::string_view subject = {},
                          std::string_view one = {}, std::string_view two = {});

}  // namespace korvel::lang

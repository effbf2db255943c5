#pragma once
// Texts of the collection catalogue: its messages (korvel-cli and the main window), and the
// search dialog's captions, German and English.
#include <array>

#include "lang/text_tables.h"

namespace korvel::lang {

// Rows of CATALOGUE_MSG_ROWS. Rows 1-6 follow catalogue::DbError, 7-9 catalogue::DatError.
enum CatalogueMsg : int {
    CAT_MISSING = 1,
    CAT_NOT_AN_INDEX,
    CAT_DAMAGED,
    CAT_BUSY,
    CAT_CANNOT_OPEN,
    CAT_NEWER,
    CAT_DAT_UNREADABLE,
    CAT_DAT_TOO_LARGE,
    CAT_NOT_A_DAT,
    CAT_CANCELLED,
    CAT_LINK,  // rows 11-15 follow catalogue::DbError again
    CAT_READ_ONLY,
    CAT_NOT_A_FILE,
    CAT_WRITE_FAILED,
    CAT_INTERRUPTED,
};
extern const std::array<TextRow, 15> CATALOGUE_MSG_ROWS;

// Rows of CATALOGUE_UI_ROWS (the search dialog and its menu item).
enum CatalogueUi : int {
    CU_MENU = 1,  // menu item and dialog caption
    CU_QUERY_LABEL,
    CU_QUERY_HINT,
    CU_IMAGE,
    CU_ATARI_PATH,
    CU_SIZE,
    CU_SEARCH,
    CU_CLOSE,
    CU_BUILD_QUESTION,
    CU_BUILDING,
    CU_CANCEL,
    CU_MATCHES,
    CU_NO_MATCHES,
};
extern const std::array<TextRow, 13> CATALOGUE_UI_ROWS;

}  // namespace korvel::lang

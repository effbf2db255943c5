#pragma once
// Messages of korvel-cli's changing commands (new, put, rm, mv, lock, unlock, mkdir, rmdir,
// build, check --repair), German and English.
#include <array>
#include <string_view>

#include "disk/dos2/disk_edit.h"
#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of WRITE_MSG_ROWS, numbered from 1. The first rows follow disk::EditErrorKind.
enum WriteMsg : int {
    W_NOT_AN_IMAGE = 1,
    W_SPARTA = 2,
    W_UNKNOWN_DOS = 3,
    W_WRONG_GEOMETRY = 4,
    W_NOT_FOUND = 5,
    W_NOT_A_DIRECTORY = 6,
    W_IS_A_DIRECTORY = 7,
    W_EXISTS = 8,
    W_LOCKED = 9,
    W_BAD_NAME = 10,
    W_DISK_FULL = 11,  // "%1 sectors needed, %2 free"
    W_DIRECTORY_FULL = 12,
    W_NO_SUBDIRECTORIES = 13,
    W_NOT_EMPTY = 14,
    W_DAMAGED = 15,
    W_RESULT_DAMAGED = 16,  // the changed image would fail the check: nothing written
    W_STAYS_DAMAGED = 17,   // damaged before, not made worse
    W_IMAGE_EXISTS = 18,    // new/build: the image file exists (--force replaces it)
    W_BAD_BOOT = 19,        // --boot: not 128 * n bytes (n 1-3)
    W_XFD_SIZE = 20,        // no XFD of that geometry
    W_BAD_FORMAT = 21,      // --format mydos without a size DOS can format
    W_READ_FAILED = 22,     // a PC file could not be read
    W_FOLDERS_NEED_MYDOS = 23,
    W_AS_ONE_FILE = 24,  // --as with more than one file
    W_ADDED = 25,
    W_REPLACED = 26,
    W_REMOVED = 27,
    W_RENAMED = 28,
    W_LOCKED_DONE = 29,
    W_UNLOCKED_DONE = 30,
    W_DIR_MADE = 31,
    W_DIR_REMOVED = 32,
    W_FORMATTED = 33,
    W_WRITTEN = 34,  // "%1 free sectors" after the write
    W_REPAIRED = 35,
    W_NOTHING_TO_REPAIR = 36,
    W_NOT_REPAIRED = 37,
    W_SAVE_BUSY = 38,  // "%1": seconds waited
    W_SAVE_CHANGED = 39,
    W_SAVE_READ_ONLY = 40,
    W_SAVE_LINK = 41,
    W_SAVE_NOT_A_FILE = 42,
    W_OUTPUT_IS_IMAGE = 43,
    W_OWNER_NOT_KEPT = 44,
    W_HARD_LINKS = 45,  // "%1": the image's names
    W_DOS_TOTALS = 46,  // --dos named a DOS whose VTOC sector 360 is not
    W_DOS_SYSTEM_FREE = 47,
    W_DOS_HELD_FREE = 48,
    W_DOS_FILE_IN_SYSTEM = 49,
    W_MV_NO_MOVE = 50,
    W_HINT_AS = 51,
    W_HINT_FORCE = 52,
    W_FOLDER_NOT_WRITABLE = 53,
    W_BITMAP_DAMAGED = 54,   // after "Disk too full": the VTOC's count is not what is free
    W_BOOT_DENSITY = 55,     // --boot: "%1" bytes the boot code reads a sector with, "%2" the disk's
    W_DOS_SYS_REACH = 56,    // build --boot: DOS.SYS not below sector "%1"
    W_TOO_DEEP = 57,         // "%1": the deepest level readers list
    W_SAME_ATARI_NAME = 58,  // put: several PC files give one Atari name
    W_GROUP_NOT_KEPT = 59,   // the caller's own image in a group they are not in
    W_MODES_NOT_KEPT = 60,   // a file system without Unix owners and modes (FAT)
    W_NOT_FLUSHED = 61,      // the rename is done, the folder's fsync failed
};

extern const std::array<lang::TextRow, 62> WRITE_MSG_ROWS;

// Row of an editing error.
WriteMsg writeMsgFor(const disk::EditError& error);

}  // namespace korvel::cli::inline texts

#pragma once
// Messages of korvel-cli undelete, get --deleted and diff, German and English. "%1" and "%2"
// stand for the values filled in.
#include <array>

#include "lang/text_tables.h"

namespace korvel::cli::inline texts {

// Rows of DOCTOR_CLI_ROWS, numbered from 1 like every language table.
enum DoctorCliMsg : int {
    DC_RESTORED = 1,          // an entry brought back; %1 sectors
    DC_NO_DELETED,            // no deleted entry of that name
    DC_NOT_WHOLE,             // %1 the sureness: the chain is not provably whole
    DC_USE_GET,               // hint: get --deleted writes out what is left
    DC_NONE_ON_DISK,          // --list found nothing
    DC_AS_ONE_NAME,           // --as with more than one NAME
    DC_PARTIAL_WRITTEN,       // get --deleted wrote a partial file; %1 of %2 sectors
    DC_NOTHING_TO_WRITE,      // get --deleted: not even the first sector is the file's
    DC_STOP_HELD,             // why a chain stops; %1 the sector, %2 its holder
    DC_STOP_FILE_NUMBER,      // %1 the sector
    DC_STOP_BYTE_COUNT,       // %1 the sector
    DC_STOP_LOOPS,            // %1 the sector
    DC_STOP_SHORT,            // the chain ends before the count
    DC_STOP_LONG,             // the chain goes on past the count
    DC_STOP_MARKED_USED,      // the VTOC marks sectors in use
    DC_STOP_NO_CHAIN,         // no first sector on the disk
    DC_SAME,                  // diff: the images hold the same sectors
    DC_ONLY_IN,               // diff: %1 the image
    DC_CONTENTS_DIFFER,       // diff: %1 bytes in A, %2 bytes in B
    DC_FIRST_DIFFERENCE,      // diff: at byte offset %1
    DC_LOCKED_CHANGED,        // diff: locked only in %1 (the image)
    DC_SIZE_CHANGED,          // diff: %1 sectors -> %2
    DC_SECTORS_DIFFER,        // diff: %1 sectors differ
    DC_SECTOR_COUNTS_DIFFER,  // diff: %1 sectors against %2
};

extern const std::array<lang::TextRow, 24> DOCTOR_CLI_ROWS;

}  // namespace korvel::cli::inline texts

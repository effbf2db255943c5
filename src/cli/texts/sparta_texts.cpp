/*
 * Holds the German and English wording for SpartaDOS disks that cannot be used or are readable
 * only in part. CliSession::filesReadable picks between the first two rows.
 */
#include "cli/texts/sparta_texts.h"

namespace korvel::cli::inline texts {

const std::array<lang::TextRow, 3> SPARTA_MSG_ROWS = {{
    {"SpartaDOS-Disk: Sektorgröße im Bootsektor passt nicht zum Image",
     "SpartaDOS disk: the sector size in the boot sector does not match the image"},
    {"SpartaDOS-Disk: Hauptverzeichnis liegt außerhalb der Disk",
     "SpartaDOS disk: the main directory lies outside the disk"},
    {"Verzeichnis nur zum Teil lesbar", "Directory readable only in part"},
}};

}  // namespace korvel::cli::inline texts

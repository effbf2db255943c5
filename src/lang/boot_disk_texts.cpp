/*
 * Holds the German and English wording for making boot disks and puts run-time values into it.
 * bootDiskText picks a row in the language of the given Sprache, copies it and replaces the marks
 * %1 to %3 in the copy, so the shared table stays unchanged.
 */
#include "lang/boot_disk_texts.h"

namespace korvel::lang {

// Rows stand in the order of BootDiskText, which counts from 1. Both languages of a row need the
// same marks.
const std::array<TextRow, 10> BOOT_DISK_ROWS = {{
    {"Kein Binär-Ladefile (Kopf bei Byte %1)", "Not a binary load file (header at byte %1)"},
    {"Ladefile endet im Segment ab Byte %1", "Load file ends inside the segment at byte %1"},
    {"Die Segmente lassen dem Bootlader keine %1 Bytes auf ganzen Seiten unter $9C00 frei",
     "The segments leave no %1 bytes on whole pages below $9C00 for the boot loader"},
    {"Bootlader bei $%1-$%2 startet %3", "boot loader at $%1-$%2 runs %3"},
    {"ohne RUN-Adresse: Start bei $%1, dem ersten Segment",
     "no RUN address: starts at $%1, its first segment"},
    {"Name, den DOS nicht halten kann (--name NAME angeben)",
     "Name DOS cannot hold (give --name NAME)"},
    {"--autorun: kein File dieses Namens im Ordner", "--autorun: no such file in the folder"},
    {"Für größere Programme --format mydos --sectors N --sector-size 256 angeben",
     "For larger programs give --format mydos --sectors N --sector-size 256"},
    {"Programm für die Startdiskette", "Program for the boot disk"},
    {"Binär-Ladefiles (*.xex *.com *.exe *.obj *.bin);;Alle Dateien (*)",
     "Binary load files (*.xex *.com *.exe *.obj *.bin);;All files (*)"},
}};

namespace {

// Replaces the first occurrence only; a text without the mark stays as it is.
void fill(std::string& text, std::string_view mark, std::string_view value) {
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
}

}  // namespace

// BD_LOADER_AT with "0700", "077F" and "GAME" gives "boot loader at $0700-$077F runs GAME". A mark
// whose value is omitted is replaced by nothing.
std::string bootDiskText(const Sprache& sprache, BootDiskText row, std::string_view one,
                         std::string_view two, std::string_view three) {
    std::string text(sprache.tx(BOOT_DISK_ROWS, row));
    fill(text, "%1", one);
    fill(text, "%2", two);
    fill(text, "%3", three);
    return text;
}

}  // namespace korvel::lang

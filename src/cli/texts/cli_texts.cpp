/*
 * Holds the wording of the command line's own messages as one table of German and English pairs.
 * CliMsg picks a row by its place counted from 1, so a row and its enum value have to move
 * together.
 */
#include "cli/texts/cli_texts.h"

namespace korvel::cli::inline texts {

// The last two rows number their placeholders differently: for one entry %1 is its name, for
// several %1 is the count and %2 the names.
const std::array<lang::TextRow, 13> CLI_MSG_ROWS = {{
    {"Kein Eintrag dieses Namens", "No entry of that name"},
    {"Ist ein Verzeichnis, kein File", "Is a directory, not a file"},
    {"Ist kein Verzeichnis", "Is not a directory"},
    {"Startsektor liegt außerhalb der Disk", "Start sector lies outside the disk"},
    {"Sektorkette unterbrochen, File unvollständig", "Sector chain broken, file incomplete"},
    {"Zu viele Verzeichnisebenen, nicht gelistet", "Too many directory levels, not listed"},
    {"Verzeichnis schon gelistet, übersprungen", "Directory already listed, skipped"},
    {"Text nach 32768 Bytes abgeschnitten", "Text cut after 32768 bytes"},
    {"Nur die ersten 128 Einträge gelistet", "Only the first 128 entries listed"},
    {"Sektor liegt außerhalb der Disk", "Sector lies outside the disk"},
    {"Image-Datei wurde beim Lesen verändert", "Image file changed while it was read"},
    {"1 File hinter der Endmarke des Verzeichnisses: %1",
     "1 file past the directory's end mark: %1"},
    {"%1 Files hinter der Endmarke des Verzeichnisses: %2",
     "%1 files past the directory's end mark: %2"},
}};

}  // namespace korvel::cli::inline texts

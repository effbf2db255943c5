/*
 * Supplies the German and English wording for what is said about an image: its container, file
 * system and boot data, damage or missing sectors, packed images and the names of files to be
 * written. Each row pairs the two languages, German first, and the numbered placeholders stand for
 * values put in when a message is made.
 */
#include "cli/identity_texts.h"

namespace korvel::cli {

// Rows carry no key, so a row is known by its position alone; inserting one in the middle moves
// all that follow. Both languages of a row need the same placeholder numbers, though their order
// may differ. The $ before a placeholder is plain text, so the value comes as bare hex digits: 3,
// 0700 and 087F give "3 sectors to $0700-$087F".
const std::array<lang::TextRow, 29> IDENTITY_ROWS = {{
    {"Container", "container"},
    {"Dateisystem", "file system"},
    {"Boot", "boot"},
    {"Lader", "loader"},
    {"Image-Umfang", "image extent"},
    {"keines", "none"},
    {"%1 Sektoren nach $%2-$%3, Init $%4, Flags $%5", "%1 sectors to $%2-$%3, init $%4, flags $%5"},
    {"%1, Programm von %2 Bytes", "%1, program of %2 bytes"},
    {"lädt %1", "loads %1"},
    {"Start $%1", "run $%1"},
    {"der Kopf beschreibt %1 Sektoren, die Datei enthält %2 vollständig",
     "the header describes %1 sectors, the file holds %2 in full"},
    {"%1 Bytes fehlen", "%1 bytes missing"},
    {"%1 Bytes nach dem letzten Sektor", "%1 bytes after the last sector"},
    {"nur %1 Bytes davon stehen im Image", "only %1 bytes of it are on the image"},
    {"Gepacktes Image ist beschädigt", "Packed image is damaged"},
    {"Gepacktes Image ergibt entpackt mehr als 16 MB", "Packed image unpacks to more than 16 MB"},
    {"DiskComm-Archiv aus mehreren Dateien: wird nicht gelesen",
     "DiskComm archive of several files: not read"},
    {"Die gepackte Datei enthält kein ATR- oder XFD-Image",
     "The packed file holds no ATR or XFD image"},
    {"Gepacktes Image: erst umwandeln (korvel-cli convert IMAGE NEU.atr)",
     "Packed image: convert it first (korvel-cli convert IMAGE NEW.atr)"},
    {"Kein Dateisystem auf dieser Disk", "No file system on this disk"},
    {"siehe korvel-cli boot", "see korvel-cli boot"},
    {"Dem Image fehlen Sektoren, die der Boot-Kopf verlangt",
     "The image lacks sectors the boot header asks for"},
    {"Sektor 1 steht nicht im Image", "Sector 1 is not on the image"},
    {"Das Betriebssystem lädt beim Booten", "At boot the OS loads"},
    {"geschrieben", "written"},
    {"nur die Sektoren, die die Datei vollständig enthält", "only the sectors the file holds in full"},
    {"Sektoren %1-%2 (%3 Bytes) nach $%4-$%5, dann Start bei $%6",
     "sectors %1-%2 (%3 bytes) to $%4-$%5, then runs $%6"},
    {"Die Datei gibt es schon (--force ersetzt sie)", "The file exists already (--force replaces it)"},
    {"Der Name sagt gepackt, geschrieben würde ein ungepacktes ATR: Name auf .atr wählen",
     "The name says packed, but a plain ATR would be written: choose a name ending in .atr"},
}};

}  // namespace korvel::cli

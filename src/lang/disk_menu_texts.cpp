/*
 * Builds the texts of the disk menu, some of them around a name or a number. diskMenuText looks a
 * row up through Sprache::tx and puts the given value in place of %1; sectorCount uses it to
 * choose between singular and plural. That result can in turn be the value for another row, as in
 * "12 sectors needed" for DM_PROGRAM_TOO_BIG.
 */
#include "lang/disk_menu_texts.h"

namespace korvel::lang {

// Entry order must match DiskMenuText, whose last value DM_UNDO_RESTORE is 21. Rows 7 and 8 differ
// in what %1 means: a name for one entry copied, a count for several.
const std::array<TextRow, 21> DISK_MENU_ROWS = {{
    {"Rückgängig: %1 löschen", "Undo: delete %1"},                                // 1
    {"Rückgängig: Verzeichnis %1 entfernen", "Undo: remove directory %1"},        // 2
    {"Rückgängig: %1 umbenennen", "Undo: rename %1"},                             // 3
    {"Rückgängig: %1 schützen", "Undo: lock %1"},                                 // 4
    {"Rückgängig: Schutz von %1 aufheben", "Undo: unlock %1"},                    // 5
    {"Rückgängig: Ordner %1 anlegen", "Undo: new folder %1"},                     // 6
    {"Rückgängig: %1 auf die Diskette kopieren", "Undo: copy %1 onto the disk"},  // 7
    {"Rückgängig: %1 Einträge auf die Diskette kopieren",
     "Undo: copy %1 entries onto the disk"},                                  // 8
    {"Frei:", "free:"},                                                       // 9
    {"Ordner auf die Diskette kopieren …", "Copy a folder onto the disk …"},  // 10
    {"Diesen Namen gibt es auf der Diskette schon:\r\n%1\r\nErsetzen? (Nein: auslassen)",
     "This name exists on the disk already:\r\n%1\r\nReplace it? (No: leave it out)"},  // 11
    {"%1 Sektor", "%1 sector"},                                                         // 12
    {"%1 Sektoren", "%1 sectors"},                                                      // 13
    {"Die Diskette war schon vorher beschädigt; die Änderung macht es nicht schlimmer.",
     "The disk was damaged before; the change does not make it worse."},  // 14
    {"Das Image wurde inzwischen von einem anderen Programm geändert und ist neu gelistet; "
     "nichts geändert. Bitte neu auswählen.",
     "The image was changed by another program meanwhile and is listed again; nothing "
     "changed. Please select again."},  // 15
    {"Der Sektoreditor hat die Arbeitskopie geändert; erst das Image neu auswählen.",
     "The sector editor changed the working copy; select the image again first."},   // 16
    {"In das Verzeichnis %1 kopieren", "Copy into the directory %1"},                // 17
    {"Keine Änderungen an dieser Diskette: %1", "This disk cannot be changed: %1"},  // 18
    {"–", "–"},                                                                      // 19
    {"Das Programm passt nicht auf eine Diskette dieses Formats (%1 nötig); bitte ein größeres "
     "Format wählen.",
     "The program does not fit on a disk of this format (%1 needed); please choose a larger "
     "format."},  // 20
    {"Rückgängig: %1 wiederherstellen", "Undo: restore %1"},  // 21
}};

std::string diskMenuText(const Sprache& sprache, DiskMenuText row, std::string_view one) {
    std::string text(sprache.tx(DISK_MENU_ROWS, row));
    // The 2 is the length of the mark. Rows without it, such as the caption in row 9, skip the
    // replacement.
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, one);
    return text;
}

std::string sectorCount(const Sprache& sprache, int64_t count) {
    // Exactly 1 takes the singular, so 0 gives "0 sectors" and 2 gives "2 sectors"; in German the
    // same row yields "0 Sektoren" and "2 Sektoren".
    return diskMenuText(sprache, count == 1 ? DM_SECTOR_ONE : DM_SECTOR_MANY,
                        std::to_string(count));
}

}  // namespace korvel::lang

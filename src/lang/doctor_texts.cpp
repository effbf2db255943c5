/*
 * Provides the wording for the sector map, the deleted files and the sector editor's list of
 * changes, and turns a row into finished text. doctorText fetches the row in the current language,
 * copies it and fills %1 and then %2 from its arguments. It holds no state, so a language change
 * shows only in texts fetched afterwards.
 */
#include "lang/doctor_texts.h"

namespace korvel::lang {

// Order is a contract with DoctorText. Rows 1 to 10 are the uses of a sector; a further use
// appended as 31 would stand outside that run, while one inserted as 11 moves the later values up
// by one, DR_MAP_MENU from 11 to 12, in the enum and the table together.
const std::array<TextRow, 30> DOCTOR_ROWS = {{
    {"Bootsektoren", "boot sectors"},                                                         // 1
    {"VTOC", "VTOC"},                                                                         // 2
    {"Verzeichnis", "directory"},                                                             // 3
    {"File", "file"},                                                                         // 4
    {"frei", "free"},                                                                         // 5
    {"frei, Reste eines gelöschten Files", "free, remains of a deleted file"},                // 6
    {"verloren (belegt, aber von niemandem)", "lost (in use, held by nobody)"},               // 7
    {"querverbunden (zwei Besitzer)", "cross-linked (two holders)"},                          // 8
    {"außerhalb des Dateisystems", "outside the file system"},                                // 9
    {"fehlt im Image", "missing from the image"},                                             // 10
    {"Sektorkarte …", "Sector map …"},                                                        // 11
    {"Gelöschte Files …", "Deleted files …"},                                                 // 12
    {"Sektorkarte: %1", "Sector map: %1"},                                                    // 13
    {"Gelöschte Files: %1", "Deleted files: %1"},                                             // 14
    {"Sektor %1", "Sector %1"},                                                               // 15
    {"ganz", "whole"},                                                                        // 16
    {"teilweise überschrieben: %1 von %2 Sektoren", "partly overwritten: %1 of %2 sectors"},  // 17
    {"nicht zu retten", "beyond recovery"},                                                   // 18
    {"Name", "Name"},                                                                         // 19
    {"Sektoren", "Sectors"},                                                                  // 20
    {"Erster", "First"},                                                                      // 21
    {"Sicherheit", "Sureness"},                                                               // 22
    {"Wiederherstellen", "Restore"},                                                          // 23
    {"Speichern unter …", "Save as …"},                                                       // 24
    {"Keine gelöschten Files auf dieser Diskette.", "No deleted files on this disk."},        // 25
    {"%1 Sektoren weichen vom Image ab:", "%1 sectors differ from the image:"},               // 26
    {"Keine Sektoren geändert.", "No sectors changed."},                                      // 27
    {"Geänderte Sektoren …", "Changed sectors …"},                                            // 28
    {"Eingabe rückgängig", "Undo edit"},                                                      // 29
    {"Eingabe wiederholen", "Redo edit"},                                                     // 30
}};

// Both values belong in the same call, because a missing one erases its mark and nothing can fill
// it later. DR_RECOVERY_PARTIAL with "3" and "12" gives "partly overwritten: 3 of 12 sectors".
std::string doctorText(const Sprache& sprache, DoctorText row, std::string_view one,
                       std::string_view two) {
    std::string text(sprache.tx(DOCTOR_ROWS, row));
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, one);
    // Only DR_RECOVERY_PARTIAL contains %2; for the other rows the npos test avoids the
    // std::out_of_range that replace would throw.
    if (const auto at = text.find("%2"); at != std::string::npos) text.replace(at, 2, two);
    return text;
}

}  // namespace korvel::lang

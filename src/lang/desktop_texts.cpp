/*
 * Holds six two-language messages and builds a finished text from one of them. desktopMessage
 * looks the row up in the current language and puts the subject below it; an out-of-range row
 * leaves just the subject on the second line.
 */
#include "lang/desktop_texts.h"

namespace korvel::lang {

// DesktopMsg values are positions here, counted from 1: DESKTOP_BAD_START is 4 and reads index 3.
const std::array<TextRow, 6> DESKTOP_MSG_ROWS = {{
    {"Kein Programm zum Anzeigen von PDF-Dateien gefunden.\r\nHilfedatei:",
     "No PDF viewer was found.\r\nHelp file:"},  // 1
    {"Im Startverzeichnis kann nicht geschrieben werden. Die Einstellungen werden nicht "
     "gespeichert, die Arbeitskopie bleibt im Speicher.\r\nStartverzeichnis:",
     "The start folder cannot be written. Settings are not saved, the working copy is kept "
     "in memory.\r\nStart folder:"},                                                   // 2
    {"Image-File nicht mehr vorhanden:", "Image file no longer exists:"},              // 3
    {"Startsektor liegt außerhalb der Disk:", "Start sector lies outside the disk:"},  // 4
    {"Die Sektorkette des Files läuft im Kreis; kopiert ist nur der Teil bis dahin:",
     "The file's sector chain loops; only the part before the loop was copied:"},  // 5
    {"Die Sektorkette des Files ist unterbrochen; kopiert ist nur der lesbare Teil:",
     "The file's sector chain is broken; only the readable part was copied:"},  // 6
}};

std::string desktopMessage(const Sprache& sprache, DesktopMsg row, std::string_view subject) {
    std::string text(sprache.tx(DESKTOP_MSG_ROWS, row));
    // The break is added even for an empty subject, unlike in changeMessage.
    text += "\r\n";
    text += subject;
    return text;
}

}  // namespace korvel::lang

// The German and English texts of every window, row by row (row 1 first).
// Generated once from the translation sheet; edit rows here, not in the windows.
#include "lang/text_tables.h"

namespace korvel::lang {

// tx reads entry row - 1, so row 17 is index 16 and gives "Save file to PC" in English. A row
// inserted in the middle shifts the numbers after it. The outer braces belong to std::array and
// the second pair to the array inside it; with one pair, the first row would be taken for the
// whole inner array and the rest would not compile. German "Bearbeiten" is "Tools" here but "Edit"
// in T_MENU_ROWS, so equal German words do not mean equal rows.
const std::array<TextRow, 25> H_MENU_ROWS = {{
    {"Datei", "File"},                               // 1
    {"Verzeichnis öffnen", "Open directory"},        // 2
    {"Beenden", "Quit"},                             // 3
    {"Ansicht", "View"},                             // 4
    {"Symbolleiste", "Toolbar"},                     // 5
    {"Verzeichnis höher", "Directory up"},           // 6
    {"zum Wurzelverzeichnis", "to root directory"},  // 7
    {"Bearbeiten", "Tools"},                         // 8
    {"Text anzeigen", "Show text"},                  // 9
    {"Hex-Dump", "Hex dump"},                        // 10
    {"Segmente", "Segments"},                        // 11
    {"Disassembler", "Disassemble"},                 // 12
    {"Basic-Listing", "Basic listing"},              // 13
    {"Zeichensatz", "Character set"},                // 14
    {"Color-Zecichensatz", "Color character set"},   // 15
    {"Bild anzeigen", "Show picture"},               // 16
    {"File auf PC Speichern", "Save file to PC"},    // 17
    {"Inhaltsverzeichnis", "Directory"},             // 18
    {"Sektoren editieren", "Edit sectors"},          // 19
    {"Optionen", "Options"},                         // 20
    {"Farbauswahl ...", "Color settings ..."},       // 21
    {"Einstellungen ...", "Settings ..."},           // 22
    {"Hilfe", "Help"},                               // 23
    {"Inhalt", "Content"},                           // 24
    {"Info", "Info"},                                // 25
}};

// Hints follow their own order, not that of H_MENU_ROWS. The hex dump is 8 here and 10 there, a
// difference of 2, but copying a file to the PC is 5 here and 17 there, a difference of 12, so a
// hint's number cannot be worked out from the menu row.
const std::array<TextRow, 16> H_HINT_ROWS = {{
    {"Programm beenden", "Quit program"},                                                     // 1
    {"Ein Arbeitsverzeichnis öffnen", "Open a work directory"},                               // 2
    {"Disketten-Image editieren", "Edit disk image"},                                         // 3
    {"Inhaltsverzeichnis anzeigen", "Show directory"},                                        // 4
    {"File auf PC kopieren", "Copy file to PC"},                                              // 5
    {"Text oder Quelltext anzeigen", "Show text or source"},                                  // 6
    {"Segmentstruktur anzeigen", "Show segment structure"},                                   // 7
    {"File als Hex-Dump anzeigen", "Show file as hex dump"},                                  // 8
    {"Binärfile in 6502 Assemblercode anzeigen", "Show binary file as 6502 assembler code"},  // 9
    {"Atari-Basic-Programm als Listing anzeigen", "Show Atari Basic programm as listing"},    // 10
    {"Zeichensatz anzeigen", "Show character set"},                                           // 11
    {"Color Zeichensatz anzeigen", "Show color character set"},                               // 12
    {"Bild anzeigen", "Show picture"},                                                        // 13
    {"In übergeordnetes Verzeichnis wechseln", "Change to upper directory"},                  // 14
    {"Ins Wurzelverzeichnis wechseln", "Change to root directory"},                           // 15
    {"Sortierung wählen", "Chose sort"},                                                      // 16
}};

// Rows 3 and 4 are worded as yes-or-no questions, the others as statements, so a dialog has to
// suit the row it shows. The \r\n pairs fix where the lines break; row 3 has two together, which
// leaves a blank line before its question.
const std::array<TextRow, 7> H_MSG_ROWS = {{
    {"Sparta-Dos und nicht Dos2-kompatible Formate\r\nwerden nicht unterstützt",
     "Sparta Dos and not to Dos2 compatible formats\r\nwill be not supported"},  // 1
    {"Keine Files zur Auswahl", "No files to select"},                           // 2
    {"Kein Standard-Zeichensatzformat\r\n\r\nTrotzdem anzeigen?",
     "No standard character set\r\n\r\nShow it anyhow?"},                     // 3
    {"Programm wirklich beenden?", "Really exit the program?"},               // 4
    {"Arbeitsverzeichnis wurde nicht gefunden", "Work directory not found"},  // 5
    {"File zu lang zum kopieren", "File size to great for copy"},             // 6
    {"Keine Disk-Images vorhanden", "No disk images"},                        // 7
}};

// Rows 1 to 9 are captions, but row 10 is a file name that changes with the language. The doubled
// backslash in the source is one character in the text. Renaming a help document means changing
// this row too, and translating it like a caption would point to a different file.
const std::array<TextRow, 10> H_STA_ROWS = {{
    {"Verzeichnis", "Directory"},                    // 1
    {"Kommentar", "Comment"},                        // 2
    {"Datenfile", "Data file"},                      // 3
    {"Binärfile", "Binary file"},                    // 4
    {"Textfile", "Text file"},                       // 5
    {"Quelltext", "Source file"},                    // 6
    {"Bildfile", "Picture file"},                    // 7
    {"Zeichensatz", "Character set"},                // 8
    {"Atari-Basic-File", "Atari-Basic file"},        // 9
    {"\\KORVEL4_HELP.pdf", "\\KORVEL4_HELPen.pdf"},  // 10
}};

// The colon is part of the label; rows 4 and 5 go without. Rows 2 and 4 look alike but differ in
// both colon and plural, so one cannot stand in for the other.
const std::array<TextRow, 8> H_LAB_ROWS = {{
    {"PC-Directory:", "pc directory:"},  // 1
    {"Disk-Image:", "disk image:"},      // 2
    {"Bytes/Sektor:", "bytes/sector:"},  // 3
    {"Disk-Images", "disk images"},      // 4
    {"Atari-Files", "Atari files"},      // 5
    {"Atari-File:", "Atari file:"},      // 6
    {"File-Typ:", "file type:"},         // 7
    {"EOL-Code:", "EOL code:"},          // 8
}};

// Captions shared with other tables are rows of their own: "Schließen" is 5 here, 4 in B_MENU_ROWS
// and 2 in E_MENU_ROWS. A changed wording has to be carried over by hand, and a row number is
// valid for its table alone.
const std::array<TextRow, 21> T_MENU_ROWS = {{
    {"Datei", "File"},                                // 1
    {"Drucken ...", "Print ..."},                     // 2
    {"Speichern als ...", "Save as ..."},             // 3
    {"Drucker einrichten ...", "Printer setup ..."},  // 4
    {"Schließen", "Close"},                           // 5
    {"Ansicht", "View"},                              // 6
    {"Symbolleiste", "Toolbar"},                      // 7
    {"Bearbeiten", "Edit"},                           // 8
    {"Suche Text ...", "Find text ..."},              // 9
    {"Suche fortsetzen", "Continue find"},            // 10
    {"Schriftart ...", "Font ..."},                   // 11
    {"Kopieren", "Copy"},                             // 12
    {"Einfügen", "Insert"},                           // 13
    {"Ausschneiden", "Cut out"},                      // 14
    {"Löschen", "Delete"},                            // 15
    {"Optionen", "Options"},                          // 16
    {"Editieren zulassen", "Edit enable"},            // 17
    {"Titel drucken", "Print headline"},              // 18
    {"Neue Startadresse ...", "New start adress"},    // 19
    {"Hilfe", "Help"},                                // 20
    {"Inhalt", "Content"},                            // 21
}};

// Cutting and inserting change places against T_MENU_ROWS, which has insert at 13 and cut at 14.
// Copying is 12 there and 7 here, but applying that offset of 5 to insert would give row 8, the
// hint for cutting.
const std::array<TextRow, 12> T_HINT_ROWS = {{
    {"Texteditor beenden", "Quit text editor modul"},                               // 1
    {"Text drucken", "Print text"},                                                 // 2
    {"Text auf PC speichern", "Save text to PC"},                                   // 3
    {"Schriftart einstellen", "Set font"},                                          // 4
    {"Text suchen", "Find text"},                                                   // 5
    {"Textsuche fortsetzen", "Continue find text"},                                 // 6
    {"Textbock in Zwischenablage kopieren", "Copy text block to clipboard"},        // 7
    {"Textblock ausschneiden", "Cut out text block"},                               // 8
    {"Textblock von Zwischenablage einfügen", "Insert text block from clipboard"},  // 9
    {"Textblock löschen", "Delete text block"},                                     // 10
    {"Neue Startadresse eingeben", "Input new start adress"},                       // 11
    {"Datensegment auswählen", "Chose data segment"},                               // 12
}};

// Several rows are pieces to be joined with other text. Row 6 starts with a space and row 15 ends
// with one, so 12 put before row 6 reads "12 sectors free" and 3 put after row 15 reads "page: 3";
// trimming the literals would run them together. Rows 2 and 5 ask for different input, a data byte
// number and a hexadecimal address.
const std::array<TextRow, 15> T_MSG_ROWS =
    {
        {
            {"Text ist zu lang !\r\n\r\nDie Fortsetzung kann durch Eingabe\r\neiner höheren "
             "Startadresse angezeigt\r\nwerden.",
             "Text too long !\r\n\r\nContinue may be displayed by input\r\nof a higher start "
             "adress."},  // 1
            {"Bitte Datenbyte-Nr. als \r\nals Startadresse eingeben.",
             "Please input data byte number\r\nas start adress."},                  // 2
            {"Kein Standard-DOS-Segmentformat!", "no standard DOS segment size!"},  // 3
            {"Startadresse eingeben", "Input start adress"},                        // 4
            {"Bitte Startadresse in HEX eingeben.\r\n(siehe Segmentstruktur)",
             "Please input start adress as HEX\r\n(see segment structure)"},  // 5
            {" Sektoren frei", " sectors free"},                              // 6
            {"als Text", "as text"},                                          // 7
            {"als Hex-Dump", "as hex dump"},                                  // 8
            {"Segmentstruktur", "segment structure"},                         // 9
            {"im 6502-Assembler-Code", "as 6502 assembler code"},             // 10
            {"als Basic-Listing", "as Basic listing"},                        // 11
            {"Verzeichnis", "Directory"},                                     // 12
            {"keine (weiteren) Funde", "no (further) finds"},                 // 13
            {"Datensegment", "data segment"},                                 // 14
            {"Seite: ", "page: "},                                            // 15
        }};

// Rows 2 and 3 match T_MENU_ROWS in number and text, but from row 4 on the two part: row 4 is
// "Close" here and the printer setup there.
const std::array<TextRow, 12> B_MENU_ROWS = {{
    {"Datei", "File"},                         // 1
    {"Drucken ...", "Print ..."},              // 2
    {"Speichern als ...", "Save as ..."},      // 3
    {"Schließen", "Close"},                    // 4
    {"Ansicht", "View"},                       // 5
    {"Symbolleiste", "Toolbar"},               // 6
    {"Bearbeiten", "Edit"},                    // 7
    {"Farbpalette ...", "Color palette ..."},  // 8
    {"Invers", "Invert"},                      // 9
    {"Bild kopieren", "Copy picture"},         // 10
    {"Hilfe", "Help"},                         // 11
    {"Inhalt", "Content"},                     // 12
}};

// Printing and saving are rows 2 and 3 as in B_MENU_ROWS, while inverting is 4 here and 9 there,
// and copying the picture 6 here and 10 there.
const std::array<TextRow, 6> B_HINT_ROWS = {{
    {"Grafikbetrachter beenden", "Quit picture viewer modul"},         // 1
    {"Bild drucken", "Print picture"},                                 // 2
    {"Bild auf PC speichern", "Save picture to PC"},                   // 3
    {"Farben invertieren", "Invert colors"},                           // 4
    {"Farbeinstellungen öffnen", "Open color set box"},                // 5
    {"Bild in Zwischenablage kopieren", "Copy picture to clipboard"},  // 6
}};

// These are bare words without colon or surrounding space, so a status line has to bring its own
// separators: 4 joined directly to row 2 would read "4colors". Vertical compression is row 6 and
// horizontal row 7; swapping them would mislabel pictures without an error.
const std::array<TextRow, 8> B_STA_ROWS = {{
    {"unbekanntes Bildformat", "unknown picture format"},  // 1
    {"Farben", "colors"},                                  // 2
    {"Spalten", "columns"},                                // 3
    {"Zeilen", "lines"},                                   // 4
    {"unkomprimiert", "uncompressed"},                     // 5
    {"vertikal komprimiert", "vertical compressed"},       // 6
    {"horizontal komprimiert", "horizontal compressed"},   // 7
    {"Zeichensatz", "character set"},                      // 8
}};

// Two pairs are easy to confuse: increment and decrement at 9 and 10, next and previous at 12 and
// 13, with "Goto sector" between them. In both the forward direction comes first, while
// E_HINT_ROWS puts backward first.
const std::array<TextRow, 19> E_MENU_ROWS = {{
    {"Datei", "File"},                                  // 1
    {"Schließen", "Close"},                             // 2
    {"Ansicht", "View"},                                // 3
    {"Symbolleiste", "Toolbar"},                        // 4
    {"Bearbeiten", "Edit"},                             // 5
    {"Sektor einlesen", "Read sector"},                 // 6
    {"Sektor schreiben", "Write sector"},               // 7
    {"Wiederherstellen", "Restore"},                    // 8
    {"Inkrement Sektor", "Increment sector"},           // 9
    {"Dekrement Sektor", "Decrement sector"},           // 10
    {"Gehe zu Sektor", "Goto sector"},                  // 11
    {"Nächster Sektor", "Next sector"},                 // 12
    {"Vorheriger Sektor", "Previous sector"},           // 13
    {"Optionen", "Options"},                            // 14
    {"Schreiben nach Rückfrage", "Write after query"},  // 15
    {"Link-Bytes Read Only", "Link bytes read only"},   // 16
    {"ASCII-Edit zugelassen", "ASCII edit enabled"},    // 17
    {"Hilfe", "Help"},                                  // 18
    {"Inhalt", "Content"},                              // 19
}};

// "Goto sector" splits the physical pair, with previous at 5 and next at 7, whereas the logical
// pair is adjacent at 8 and 9. Adding 1 to the previous row thus finds next for logical sectors,
// but lands on 6 for physical ones.
const std::array<TextRow, 9> E_HINT_ROWS = {{
    {"Sektoreditor beenden", "Quit sector editor modul"},                 // 1
    {"Sektor neu einlesen", "Read sector again"},                         // 2
    {"Sektor zurück schreiben", "Write back sector"},                     // 3
    {"Sektor wiederherstellen", "Restore sector"},                        // 4
    {"zum vorherigem physischer Sektor", "to previous physical sector"},  // 5
    {"Gehe zu Sektor", "Goto sector"},                                    // 6
    {"zum nächstem physischer Sektor", "to next physical sector"},        // 7
    {"zum vorherigen logischer Sektor", "to previous logical sector"},    // 8
    {"zum nächsten logischer Sektor", "to next logical sector"},          // 9
}};

// Row 3 asks for hexadecimal input, so a user following it types 2D0 for sector 720 (2 × 256 + 13
// × 16). This text and the reading of the input have to change together. Row 1 is a question and
// needs a dialog that can be refused.
const std::array<TextRow, 3> E_MSG_ROWS = {{
    {"Sektor-Daten werden ueberschrieben !\r\n\r\nUeberschreiben ?",
     "Sector data will be overwritten !\r\n\r\nOverwrite ?"},        // 1
    {"Sektor eingeben", "Input sector"},                             // 2
    {"Bitte Sektor in HEX eingeben", "Please input sector in HEX"},  // 3
}};

// Row 4 carries a space on both sides to go between two numbers: 3 and 12 read "3 of 12", without
// the spaces "3of12". Rows 1 to 3 end with the colon itself, so a value set directly behind them
// needs its space from elsewhere.
const std::array<TextRow, 4> E_STA_ROWS = {{
    {"File-Sek:", "File sec:"},                         // 1
    {"Disk-Sek:", "Disk sec:"},                         // 2
    {"nächster log. Sektor:", "next logical sector:"},  // 3
    {" von ", " of "},                                  // 4
}};

// Rows 1 to 6 list file kinds in a different order from H_STA_ROWS: text files are 1 here and 5
// there, binary files 3 here and 4 there. No fixed offset converts between the two tables.
const std::array<TextRow, 10> S_LAB_ROWS = {{
    {"Textfiles:", "Text files:"},                        // 1
    {"Quelltexte:", "Sources:"},                          // 2
    {"Binärfiles:", "Binary files:"},                     // 3
    {"Bildfiles:", "Picture files:"},                     // 4
    {"Zeichensätze:", "Character sets:"},                 // 5
    {"Basic-Files:", "Basic files:"},                     // 6
    {"Filenamen-Erweiterungen", "File name extensions"},  // 7
    {"Sprache", "Language"},                              // 8
    {"Abbruch", "Cancel"},                                // 9
    {"Allgem. Einstellungen", "General settings"},        // 10
}};

// "Abbruch" is row 4 here, 5 in M_LAB_ROWS and 9 in S_LAB_ROWS, so cancel has no common number. A
// further color set placed after row 3 would push cancel to 5 and "Farbeinstellungen" to 6.
const std::array<TextRow, 5> F_LAB_ROWS = {{
    {"Farben aus Bilddatei", "Colors from picture file"},  // 1
    {"Farbwahl 1", "Color set 1"},                         // 2
    {"Farbwahl 2", "Color set 2"},                         // 3
    {"Abbruch", "Cancel"},                                 // 4
    {"Farbeinstellungen", "Color settings"},               // 5
}};

// The graphics modes are rows 1 to 4, so a loop over them must stop before cancel at 5. A mode
// added as row 7 would leave the present numbers alone but stand outside that run; one added as
// row 5 moves cancel and the caption.
const std::array<TextRow, 6> M_LAB_ROWS = {{
    {"Graphics 8 (Schwarz-Weiß)", "Graphics 8 (black-white)"},      // 1
    {"Graphics 15 (4 Farben)", "Graphics 15 (4 colors)"},           // 2
    {"GTIA-Modus (bis 16 Farben)", "GTIA mode (up to 16 colors)"},  // 3
    {"Koala-Format (4 Farben)", "Koala size (4 colors)"},           // 4
    {"Abbruch", "Cancel"},                                          // 5
    {"Grafik-Modus", "Graphic mode"},                               // 6
}};

// Row 3 is about a help document that is not found; DESKTOP_NO_PDF_VIEWER covers the other case, a
// document that no program can show. Row numbers 1 to 10 are in range for tx, while 0 and 11 give
// an empty view.
const std::array<TextRow, 10> ERRMSG_ROWS = {{
    {"Image-File beschaedigt", "Corrupt image file"},      // 1
    {"unbekanntes Format", "unknown size"},                // 2
    {"Hilfedatei nicht gefunden", "Help file not found"},  // 3
    {"", ""},                                              // 4
    {"", ""},                                              // 5
    {"", ""},                                              // 6
    {"", ""},                                              // 7
    {"", ""},                                              // 8
    {"", ""},                                              // 9
    {"", ""},                                              // 10
}};

}  // namespace korvel::lang

/*
 * Supplies the menu captions, toolbar hints and messages of the commands that change a disk, and
 * turns a message row into the text shown. The three tables are read through Sprache::tx, which
 * picks the column from SPX and the entry from an enum value counted from 1. Messages take a
 * further path through changeMessage: it copies the row, fills %1, then %2, and puts an optional
 * subject on a line below. Nothing here keeps state, so a message is built in the language set at
 * the time of the call.
 */
#include "lang/disk_change_texts.h"

namespace korvel::lang {

// ChangeMenu numbers these entries from 1, so a new caption goes at the end with a new enum value,
// and the 10 has to grow here and in the header. The enums are unscoped and turn into int without
// a cast, so tx cannot notice a wrong pairing: CH_DELETE is 2 and would fetch "Copy files onto the
// disk …" from this table, where CM_DELETE is 3.
const std::array<TextRow, 10> CHANGE_MENU_ROWS = {{
    {"Diskette", "Disk"},                                                   // 1
    {"Dateien auf die Diskette kopieren …", "Copy files onto the disk …"},  // 2
    {"Löschen", "Delete"},                                                  // 3
    {"Umbenennen …", "Rename …"},                                           // 4
    {"Schützen", "Lock"},                                                   // 5
    {"Schutz aufheben", "Unlock"},                                          // 6
    {"Neuer Ordner …", "New folder …"},                                     // 7
    {"Neues Image …", "New image …"},                                       // 8
    {"Rückgängig", "Undo"},                                                 // 9
    {"Startdiskette aus Programm …", "Boot disk from program …"},           // 10
}};

// Row numbers differ from the menu's although the commands overlap: undo is 3 here and 9 in
// CHANGE_MENU_ROWS, a new image 4 here and 8 there.
const std::array<TextRow, 4> CHANGE_HINT_ROWS = {{
    {"Dateien vom PC auf die Diskette kopieren", "Copy PC files onto the disk"},  // 1
    {"Gewähltes File oder leeres Verzeichnis löschen",
     "Delete the selected file or empty directory"},                                    // 2
    {"Letzte Änderung der Diskette zurücknehmen", "Undo the last change of the disk"},  // 3
    {"Neues leeres Disk-Image anlegen", "Make a new blank disk image"},                 // 4
}};

// The place in the list decides which text an enum value gets: CG_CHANGED_OUTSIDE is 30, so its
// text has to be the 30th entry. Neighbouring literals join into one string; within a row the
// comma alone separates German from English. Rows 11, 21, 27, 48, 52 and 55 contain %1, row 11
// also %2, and a translation must keep the marks. Sizes count 1024 bytes to the KB: 720 × 128 is
// 92160 bytes, shown as 90 KB. Figures written into a row, such as 368 to 65535 sectors, do not
// follow a limit changed elsewhere.
const std::array<TextRow, 55> CHANGE_MSG_ROWS = {{
    {"Die Größe des Image-Files passt nicht zu seinem Kopf; es wird nicht geändert.",
     "The image file's size does not match its header; it is not changed."},  // 1
    {"SpartaDOS-Disketten können nicht geändert werden.", "SpartaDOS disks cannot be changed."},
    {"Das DOS der Diskette ist nicht sicher erkennbar (unformatiert oder fremd); sie wird nicht "
     "geändert.\r\nAbhilfe: korvel-cli mit --dos dos2|dos25|mydos.",
     "The disk's DOS cannot be told for certain (unformatted or foreign); it is not "
     "changed.\r\nHelp: korvel-cli with --dos dos2|dos25|mydos."},
    {"Dieses DOS kennt keine Diskette dieser Größe.", "That DOS has no disk of this size."},
    {"Eintrag nicht gefunden; das Image wurde wohl inzwischen geändert. Bitte neu auswählen.",
     "Entry not found; the image was probably changed meanwhile. Please select it again."},  // 5
    {"Ist kein Verzeichnis.", "Is not a directory."},
    {"Ist ein Verzeichnis, kein File.", "Is a directory, not a file."},
    {"Diesen Namen gibt es dort schon; bitte einen anderen wählen.",
     "That name exists there already; please choose another."},
    {"Das File ist geschützt; erst den Schutz aufheben.", "The file is locked; unlock it first."},
    {"Name nicht erlaubt: ein Buchstabe A-Z zuerst, dann Buchstaben und Ziffern; höchstens 8 "
     "Zeichen, Punkt, höchstens 3 Zeichen (z. B. SPIEL.COM).",
     "Name not allowed: a letter A-Z first, then letters and digits; up to 8 characters, a "
     "point, up to 3 characters (e.g. GAME.COM)."},  // 10
    {"Diskette zu voll: %1 nötig, %2 frei. Erst etwas löschen oder eine größere "
     "Diskette nehmen.",
     "Disk too full: %1 needed, %2 free. Delete something first or use a larger disk."},
    {"Verzeichnis voll (64 Einträge); ein anderes Verzeichnis oder eine andere Diskette nehmen.",
     "Directory full (64 entries); use another directory or another disk."},
    {"Ordner gibt es nur auf MyDOS-Disketten; nichts geändert.",
     "Only MyDOS disks have folders; nothing changed."},
    {"Das Verzeichnis ist nicht leer; erst die Files darin löschen.",
     "The directory is not empty; delete the files in it first."},
    {"Das Verzeichnis ist beschädigt; nichts geändert.",
     "The directory is damaged; nothing changed."},  // 15
    {"Das Ergebnis wäre beschädigt; nichts geschrieben.",
     "The result would be damaged; nothing written."},
    {"Das Image-File ist schreibgeschützt und bleibt unverändert; erst den Schreibschutz "
     "aufheben.",
     "The image file is read-only and stays as it is; make it writable first."},
    {"Im Ordner des Images kann nicht geschrieben werden; das Image bleibt unverändert.",
     "The image's folder cannot be written; the image stays as it is."},
    {"File von der Diskette löschen?", "Delete the file from the disk?"},
    {"Verzeichnis von der Diskette entfernen?", "Remove the directory from the disk?"},  // 20
    {"Diese Namen gibt es auf der Diskette schon:\r\n%1\r\nErsetzen? (Nein: diese auslassen)",
     "These names exist on the disk already:\r\n%1\r\nReplace them? (No: leave them out)"},
    {"Umbenennen", "Rename"},
    {"Neuer Name (8 Zeichen, Punkt, 3 Zeichen):", "New name (8 characters, point, 3 characters):"},
    {"Neuer Ordner", "New folder"},
    {"Name des Ordners (höchstens 8 Zeichen):", "Name of the folder (up to 8 characters):"},  // 25
    {"Name auf der Diskette", "Name on the disk"},
    {"Dieser PC-Name passt nicht auf die Diskette:\r\n%1\r\nName auf der Diskette (8 Zeichen, "
     "Punkt, 3 Zeichen):",
     "This PC name does not fit on the disk:\r\n%1\r\nName on the disk (8 characters, point, 3 "
     "characters):"},
    {"Kein gewöhnliches File, nichts geändert:", "Not an ordinary file, nothing changed:"},   // 28
    {"PC-Datei nicht lesbar, nichts geändert:", "PC file cannot be read, nothing changed:"},  // 30
    {"Das Image wurde seit der letzten Änderung anderweitig verändert; Rückgängig ist nicht "
     "mehr möglich.",
     "The image was changed elsewhere since the last change; it can no longer be undone."},
    {"Neues Disk-Image", "New disk image"},
    {"Name:", "Name:"},
    {"Format:", "Format:"},
    {"Sektoren:", "Sectors:"},  // 35
    {"Bytes/Sektor:", "Bytes/sector:"},
    {"Eine Datei dieses Namens gibt es schon; bitte einen anderen Namen wählen:",
     "A file of that name exists already; please choose another name:"},
    {"Der Name muss auf .atr oder .xfd enden und darf keinen / enthalten:",
     "The name must end in .atr or .xfd and must not contain a /:"},
    {"Eine XFD-Datei kann diese Diskgröße nicht halten; .atr wählen.",
     "An XFD file cannot hold this disk size; choose .atr."},
    {"MyDOS braucht 368 bis 65535 Sektoren.", "MyDOS needs 368 to 65535 sectors."},  // 40
    {"DOS 2.0S, 720 Sektoren × 128 Bytes (90 KB)", "DOS 2.0S, 720 sectors × 128 bytes (90 KB)"},
    {"DOS 2.5, 1040 Sektoren × 128 Bytes (130 KB)", "DOS 2.5, 1040 sectors × 128 bytes (130 KB)"},
    {"DOS 2.0D, 720 Sektoren × 256 Bytes (180 KB)", "DOS 2.0D, 720 sectors × 256 bytes (180 KB)"},
    {"MyDOS, 720 Sektoren × 128 Bytes (90 KB)", "MyDOS, 720 sectors × 128 bytes (90 KB)"},
    {"MyDOS, 1040 Sektoren × 128 Bytes (130 KB)",
     "MyDOS, 1040 sectors × 128 bytes (130 KB)"},  // 45
    {"MyDOS, 720 Sektoren × 256 Bytes (180 KB)", "MyDOS, 720 sectors × 256 bytes (180 KB)"},
    {"MyDOS, freie Größe", "MyDOS, any size"},
    {"Das Image konnte nicht geschrieben werden und bleibt unverändert:",
     "The image could not be written and stays as it is:"},
    {"Ein anderes Programm ändert das Image gerade (%1 s gewartet); es bleibt unverändert. "
     "Bitte später noch einmal versuchen.",
     "Another program is changing the image (waited %1 s); it stays as it is. Please try again "
     "later."},
    {"Das Image wurde seit dem Lesen von einem anderen Programm geändert; nichts geschrieben. "
     "Bitte noch einmal versuchen.",
     "The image was changed by another program since it was read; nothing written. Please try "
     "again."},  // 49
    {"Das Image ist ein symbolischer Link; es wird nur über die Datei geändert, auf die er zeigt:",
     "The image is a symbolic link; it is only changed through the file it leads to:"},  // 50
    {"Besitzer und Gruppe des Images können nicht erhalten werden (es gehört einem anderen "
     "Benutzer); es bleibt unverändert.",
     "The image's owner and group cannot be kept (it belongs to another user); it stays as it "
     "is."},
    {"Das Image hat %1 Namen (harte Links): nur dieser zeigt die Änderung, die anderen behalten "
     "das alte Image.",
     "The image has %1 names (hard links): only this one shows the change, the others keep the "
     "old image."},
    {"Keine gewöhnliche Datei; nichts geändert:", "Not an ordinary file; nothing changed:"},
    {"Die Belegungstabelle der Diskette ist beschädigt (korvel-cli check --repair richtet sie).",
     "The disk's bitmap is damaged (korvel-cli check --repair mends it)."},
    {"Zu viele Verzeichnisebenen: höchstens %1 Unterverzeichnisse ineinander; nichts geändert:",
     "Too many directory levels: at most %1 nested subdirectories; nothing changed:"},
}};

namespace {
// Works on its own copy of the text and swaps just the first occurrence of the mark, so a row that
// used %1 twice would keep the second one. An empty value removes the mark.
std::string replaced(std::string text, std::string_view mark, std::string_view value) {
    // Many rows lack the mark, above all %2, which only row 11 has. Without the test, replace
    // would be called at npos and throw std::out_of_range.
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}
}  // namespace

// Callers must supply the values a row asks for: the defaults are empty and erase the marks.
// CG_DISK_FULL with one "12 sectors" and two "3 sectors" begins "Disk too full: 12 sectors needed,
// 3 sectors free."
std::string changeMessage(const Sprache& sprache, ChangeMsg row, std::string_view subject,
                          std::string_view one, std::string_view two) {
    // tx returns a view of constant table text, so a std::string is made before anything is
    // replaced. The inner call fills %1, the outer one %2; for a row outside 1 to 55 both find
    // nothing and text stays empty.
    std::string text =
        replaced(replaced(std::string(sprache.tx(CHANGE_MSG_ROWS, row)), "%1", one), "%2", two);
    // Captions and questions without a subject stay free of a trailing line break. The subject is
    // added after the marks are filled, so a path that itself contains %1 is shown unchanged.
    if (!subject.empty()) {
        text += "\r\n";
        text += subject;
    }
    return text;
}

}  // namespace korvel::lang

/*
 * Holds the German and English wording for commands that change an image and turns an editing
 * error into the number of its message. Most editing errors need no lookup, because the first rows
 * are numbered like disk::EditErrorKind and a cast is enough. writeMsgFor returns only the row
 * number; the values for %1 and %2 have to be filled in by whoever prints the message.
 */
#include "cli/texts/write_texts.h"

namespace korvel::cli::inline texts {

// Rows 1 to 15 are reached by casting an EditErrorKind, so their order is bound to that enum as
// well as to WriteMsg; rows from 16 on are bound to WriteMsg alone. Rows 5 to 7 repeat the wording
// of CLI_MSG_ROWS rows 1 to 3 in a different order, so the numbers of the two tables cannot be
// exchanged. Limits such as 64 entries or 368-65535 sectors are plain text here and do not follow
// a change in the disk code. A row ending in "nothing written" fits only where the image was left
// untouched; the row for W_NOT_FLUSHED says the opposite.
const std::array<lang::TextRow, 62> WRITE_MSG_ROWS = {{
    {"Keine ATR/XFD-Datei, deren Größe zum Kopf passt",
     "Not an ATR/XFD file whose size matches its header"},
    {"SpartaDOS-Disks werden nicht beschrieben", "SpartaDOS disks are not written"},
    {"DOS der Disk nicht sicher erkennbar (mit --dos dos2|dos25|mydos angeben)",
     "Cannot tell the disk's DOS for certain (name it with --dos dos2|dos25|mydos)"},
    {"Dieses DOS kennt keine Disk dieser Größe", "That DOS has no disk of this size"},
    {"Kein Eintrag dieses Namens", "No entry of that name"},
    {"Ist kein Verzeichnis", "Is not a directory"},
    {"Ist ein Verzeichnis, kein File", "Is a directory, not a file"},
    {"Name schon vorhanden", "Name exists already"},
    {"File ist geschützt", "File is locked"},
    {"Name, den DOS nicht halten kann (A-Z zuerst, dann A-Z und 0-9; bis 8 Zeichen, Punkt, bis 3)",
     "Name DOS cannot hold (A-Z first, then A-Z and 0-9; up to 8 characters, a point, up to 3)"},
    {"Disk zu voll: %1 Sektoren nötig, %2 frei", "Disk too full: %1 sectors needed, %2 free"},
    {"Verzeichnis voll (64 Einträge)", "Directory full (64 entries)"},
    {"Unterverzeichnisse gibt es nur unter MyDOS", "Only MyDOS has subdirectories"},
    {"Verzeichnis ist nicht leer", "Directory is not empty"},
    {"Verzeichnis beschädigt, nichts geändert", "Directory damaged, nothing changed"},
    {"Ergebnis wäre beschädigt, nichts geschrieben", "Result would be damaged, nothing written"},
    {"Disk war schon beschädigt; die Änderung macht es nicht schlimmer",
     "Disk was damaged before; the change does not make it worse"},
    {"Datei existiert schon (--force ersetzt sie)", "File exists already (--force replaces it)"},
    {"Bootsektoren müssen 128, 256 oder 384 Bytes lang sein",
     "Boot sectors must be 128, 256 or 384 bytes long"},
    {"Eine XFD-Datei kann diese Diskgröße nicht halten", "An XFD file cannot hold this disk size"},
    {"MyDOS braucht --sectors 368-65535 und --sector-size 128 oder 256",
     "MyDOS needs --sectors 368-65535 and --sector-size 128 or 256"},
    {"Datei nicht lesbar", "File cannot be read"},
    {"Unterordner brauchen ein MyDOS-Format", "Subfolders need a MyDOS format"},
    {"--as gilt nur für ein einzelnes File", "--as applies to a single file only"},
    {"hinzugefügt", "added"},
    {"ersetzt", "replaced"},
    {"gelöscht", "deleted"},
    {"umbenannt", "renamed"},
    {"geschützt", "locked"},
    {"Schutz aufgehoben", "unlocked"},
    {"Verzeichnis angelegt", "directory made"},
    {"Verzeichnis entfernt", "directory removed"},
    {"formatiert", "formatted"},
    {"geschrieben, %1 Sektoren frei", "written, %1 sectors free"},
    {"repariert", "repaired"},
    {"nichts zu reparieren", "nothing to repair"},
    {"nicht reparierbar, unverändert gelassen", "cannot be repaired, left alone"},
    {"Ein anderes Programm hält die Sperre des Images (%1 s gewartet); nichts geschrieben",
     "Another program holds the image's lock (waited %1 s); nothing written"},
    {"Das Image wurde seit dem Lesen von einem anderen Programm geändert; nichts geschrieben "
     "(den Befehl noch einmal geben)",
     "The image was changed by another program since it was read; nothing written (run the "
     "command again)"},
    {"Das Image ist schreibgeschützt; nichts geschrieben (erst schreibbar machen oder mit -o "
     "anderswohin schreiben)",
     "The image is read-only; nothing written (make it writable, or write the result elsewhere "
     "with -o)"},
    {"Das Image ist ein symbolischer Link; nichts geschrieben (die Datei nennen, auf die er zeigt)",
     "The image is a symbolic link; nothing written (name the file it leads to)"},
    {"Keine gewöhnliche Datei; nichts geschrieben", "Not a regular file; nothing written"},
    {"-o nennt das Image selbst, das so bleibt, wie es ist (ohne -o wird das Image geändert)",
     "-o names the image itself, which stays as it is (leave out -o to change the image)"},
    {"Besitzer und Gruppe des Images können nicht erhalten werden (es gehört einem anderen "
     "Benutzer); nichts geschrieben",
     "The image's owner and group cannot be kept (it belongs to another user); nothing written"},
    {"Das Image hat %1 Namen (harte Links): nur dieser zeigt die Änderung, die anderen behalten "
     "das alte Image",
     "The image has %1 names (hard links): only this one shows the change, the others keep the "
     "old image"},
    {"Sektor 360 ist kein VTOC dieses DOS: Gesamt- oder Freizahl außerhalb des Möglichen (--dos "
     "ändert daran nichts)",
     "Sector 360 is no VTOC of that DOS: its total or free count is out of range (--dos cannot "
     "override that)"},
    {"Sektor 360 ist kein VTOC dieses DOS: er gibt den Systemsektor %1 frei (--dos ändert daran "
     "nichts)",
     "Sector 360 is no VTOC of that DOS: it marks system sector %1 free (--dos cannot override "
     "that)"},
    {"Sektor 360 ist kein VTOC dieses DOS: er gibt Sektor %1 frei, den ein File belegt (--dos "
     "ändert daran nichts)",
     "Sector 360 is no VTOC of that DOS: it marks sector %1 free, which a file holds (--dos "
     "cannot override that)"},
    {"Ein File belegt Sektor %1, einen VTOC- oder Verzeichnissektor dieses DOS (--dos ändert "
     "daran nichts)",
     "A file holds sector %1, a VTOC or directory sector of that DOS (--dos cannot override "
     "that)"},
    {"mv benennt nur um; in ein anderes Verzeichnis verschieben geht nicht (mit get holen, mit "
     "put --to dort ablegen, hier mit rm löschen)",
     "mv renames in place and cannot move an entry to another directory (get the file, put it "
     "there with put --to, rm it here)"},
    {"--as NAME angeben", "give --as NAME"},
    {"--force ersetzt ein File", "--force replaces a file"},
    {"Ordner nicht beschreibbar; nichts geschrieben", "Folder cannot be written; nothing written"},
    {"(Belegungstabelle beschädigt: check --repair)",
     "(the disk's bitmap is damaged: check --repair)"},
    {"Die Bootsektoren lesen DOS.SYS in Sektoren zu %1 Bytes, die Disk hat Sektoren zu %2 Bytes: "
     "sie würde nicht booten; nichts geschrieben",
     "The boot sectors read DOS.SYS in %1-byte sectors, the disk has %2-byte sectors: it would "
     "not boot; nothing written"},
    {"DOS.SYS liegt nicht ganz unter Sektor %1, wo der Bootcode es lesen kann; nichts "
     "geschrieben",
     "DOS.SYS does not fit below sector %1, where the boot code can read it; nothing written"},
    {"Zu viele Verzeichnisebenen: höchstens %1 Unterverzeichnisse ineinander, so tief wird "
     "gelistet; nichts geschrieben",
     "Too many directory levels: at most %1 nested subdirectories, as deep as listings go; "
     "nothing written"},
    {"Mehrere PC-Dateien ergäben denselben Atari-Namen; nichts geschrieben",
     "Several PC files would get the same Atari name; nothing written"},
    {"Die Gruppe des Images kann nicht erhalten werden (Sie gehören ihr nicht an); nichts "
     "geschrieben",
     "The image's group cannot be kept (you are not a member of it); nothing written"},
    {"Das Dateisystem kann Besitzer, Gruppe und Rechte des Images nicht erhalten; nichts "
     "geschrieben",
     "The file system cannot keep the image's owner, group and mode; nothing written"},
    {"Geschrieben, aber der Ordner konnte nicht auf die Platte gebracht werden",
     "Written, but the folder could not be flushed"},
}};

// Pins the end of the range that writeMsgFor casts: Damaged has to be 15, like W_DAMAGED. The
// build stops when either number moves. Two kinds exchanged below 15 would still pass, so a change
// of order there has to be made in the table and in both enums.
static_assert(static_cast<int>(disk::EditErrorKind::Damaged) == W_DAMAGED,
              "the error rows follow EditErrorKind");

// Expects a real error: None would give 0, and the rows start at 1. Two kinds are handled first
// because their row is not their own number; the others are cast, so Damaged (15) gives W_DAMAGED
// (15). A new kind numbered above Damaged needs a branch of its own, since the cast would pick an
// unrelated row: 16 would read as W_RESULT_DAMAGED.
WriteMsg writeMsgFor(const disk::EditError& error) {
    // One error kind covers four different findings about sector 360 and the system sectors, each
    // with its own row from 46 to 49.
    if (error.kind == disk::EditErrorKind::NotThisDos) {
        // For this kind `needed` carries a DosDoubt and is no number of sectors, so code that
        // prints the error must not show it as one.
        switch (static_cast<disk::DosDoubt>(error.needed)) {
            case disk::DosDoubt::Totals:
                return W_DOS_TOTALS;
            // The rows of the next three doubts have a %1 for the sector concerned, while the row
            // for Totals has no placeholder.
            case disk::DosDoubt::SystemFree:
                return W_DOS_SYSTEM_FREE;
            case disk::DosDoubt::HeldFree:
                return W_DOS_HELD_FREE;
            case disk::DosDoubt::FileInSystem:
                return W_DOS_FILE_IN_SYSTEM;
        }
    }
    // The row for this kind is 57, far behind the range that the cast below covers, so it has to
    // be named here.
    if (error.kind == disk::EditErrorKind::TooDeep) return W_TOO_DEEP;
    // EditErrorKind::None is 0; the errors up to Damaged follow in the table's order.
    return static_cast<WriteMsg>(static_cast<int>(error.kind));
}

}  // namespace korvel::cli::inline texts

/*
 * Keeps the German and English wording of the messages the disk-writing commands print, and finds
 * the message that belongs to an edit error. The link between the two is numeric: an error kind
 * becomes a message by a plain cast, so the enumerators of WriteMsg and EditErrorKind have to run
 * in the same order, and the rows of the table with them. Nothing here looks a text up by its
 * content, so wording may change freely while positions may not.
 */
#include "cli/write_texts.h"

namespace korvel::cli {

// The place of a row is its meaning, so a new message needs its row and its enumerator at the same
// position. A row too many does not compile, but two swapped rows do and then show the wrong text.
// Both languages of a row must carry the same placeholders, as %1 and %2 do in the row for a full
// disk.
const std::array<lang::TextRow, 38> WRITE_MSG_ROWS = {{
    {"Keine ATR/XFD-Datei, deren Größe zum Kopf passt",
     "Not an ATR/XFD file whose size matches its header"},
    {"SpartaDOS-Disks werden nicht beschrieben", "SpartaDOS disks are not written"},
    {"DOS der Disk nicht sicher erkennbar (mit --dos dos2|dos25|mydos angeben)",
     "Cannot tell the disk's DOS for certain (name it with --dos dos2|dos25|mydos)"},
    {"Dieses DOS kennt keine Disk dieser Größe", "That DOS has no disk of this size"},
    {"Kein Eintrag dieses Namens", "No entry of that name"},
    {"Ist kein Verzeichnis", "Is not a directory"},
    {"Ist ein Verzeichnis, kein File", "Is a directory, not a file"},
    {"Name schon vorhanden (--force ersetzt ein File)",
     "Name exists already (--force replaces a file)"},
    {"File ist geschützt", "File is locked"},
    {"Name, den DOS nicht halten kann (--as NAME angeben)",
     "Name DOS cannot hold (give --as NAME)"},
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
    {"(Belegungstabelle beschädigt: check --repair)",
     "(the disk's bitmap is damaged: check --repair)"},
}};

// Stops the build when the two enums drift apart, for example when a kind is inserted ahead of
// Damaged in one of them only. It compares this single pair, so two kinds swapped ahead of Damaged
// still pass and their order has to be kept by hand.
static_assert(static_cast<int>(disk::EditErrorKind::Damaged) == W_DAMAGED,
              "the error rows follow EditErrorKind");

// Neither looks anything up nor checks a range. None would pass through as 0, which is no error's
// message, so ask only for a real error.
WriteMsg writeMsgFor(disk::EditErrorKind kind) {
    // EditErrorKind::None is 0; the errors follow in the table's order.
    return static_cast<WriteMsg>(static_cast<int>(kind));
}

}  // namespace korvel::cli

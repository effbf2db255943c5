#include "cli/texts/identity_texts.h"

namespace korvel::cli::inline texts {

const std::array<lang::TextRow, 56> IDENTITY_ROWS = {{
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
    {"nur die Sektoren, die die Datei vollständig enthält",
     "only the sectors the file holds in full"},
    {"Sektoren %1-%2 (%3 Bytes) nach $%4-$%5, dann Start bei $%6",
     "sectors %1-%2 (%3 bytes) to $%4-$%5, then runs $%6"},
    {"Die Datei gibt es schon (--force ersetzt sie)",
     "The file exists already (--force replaces it)"},
    {"Der Name sagt gepackt, geschrieben würde ein ungepacktes ATR: Name auf .atr wählen",
     "The name says packed, but a plain ATR would be written: choose a name ending in .atr"},
    {"Image einer geschützten Disk (ATX/PRO): eine Änderung verlöre den Schutz; erst umwandeln "
     "(korvel-cli convert IMAGE NEU.atr)",
     "Protected-disk image (ATX/PRO): a change would lose its protection; convert it first "
     "(korvel-cli convert IMAGE NEW.atr)"},
    {"Schutz", "protection"},
    {"keiner (jeder Sektor einmal, fehlerfrei)", "none (every sector once, read without error)"},
    {"%1 fehlen (%2)", "%1 missing (%2)"},
    {"%1 mehrfach (%2)", "%1 duplicated (%2)"},
    {"%1 mit CRC-Fehler (%2)", "%1 with CRC error (%2)"},
    {"%1 schwach (%2)", "%1 weak (%2)"},
    {"%1 mit anderem Lesefehler (%2)", "%1 with another read error (%2)"},
    {"Der Schutz der Disk (fehlende, doppelte, fehlerhafte Sektoren) geht im ATR verloren",
     "The disk's protection (missing, duplicated, bad sectors) is not kept in the ATR"},
    {"Kopie %1 von %2, Status $%3 (%4)", "copy %1 of %2, status $%3 (%4)"},
    {"gut", "good"},
    {"Sektor fehlt auf der Disk: Nullen gezeigt", "Sector missing on the disk: zeros shown"},
    {"CRC-Fehler", "CRC error"},
    {"schwach", "weak"},
    {"anderer Lesefehler", "another read error"},
    {"Archiv", "archive"},
    {"Das Archiv kann nicht gelesen werden", "The archive cannot be read"},
    {"libarchive kann nicht geladen werden: Archive werden nicht gelesen",
     "libarchive cannot be loaded: archives are not read"},
    {"Das Archiv ist beschädigt oder von einer Art, die nicht gelesen wird",
     "The archive is damaged or of a kind that is not read"},
    {"Verschlüsselter Eintrag im Archiv: wird nicht gelesen",
     "Encrypted entry in the archive: not read"},
    {"Das Archiv ergibt entpackt mehr als erlaubt (16 MB je Image, 256 MB oder das 1000-Fache "
     "seiner Größe je Archiv)",
     "The archive unpacks to more than allowed (16 MB an image, 256 MB or 1000 times its size "
     "an archive)"},
    {"Archiv mit mehr als 65536 Einträgen: wird nicht gelesen",
     "Archive of more than 65536 entries: not read"},
    {"Kein solches Image im Archiv", "No such image in the archive"},
    {"Archiv in einem Archiv in einem Archiv: nur eine Ebene wird gelesen",
     "Archive inside an archive inside an archive: only one level is read"},
    {"Das Archiv enthält kein Disk-Image", "The archive holds no disk image"},
    {"Das Archiv enthält %1 Images: eines als ARCHIV/NAME nennen",
     "The archive holds %1 images: name one as ARCHIVE/NAME"},
    {"in %1: erst auspacken (korvel-cli convert ARCHIV/NAME NEU.atr)",
     "inside %1: extract it first (korvel-cli convert ARCHIVE/NAME NEW.atr)"},
}};

IdentityText archiveMessage(disk::ArchiveFault fault) {
    using F = disk::ArchiveFault;
    switch (fault) {
        case F::Unreadable:
            return ID_ARCHIVE_UNREADABLE;
        case F::NoLibrary:
            return ID_ARCHIVE_NO_LIBRARY;
        case F::Encrypted:
            return ID_ARCHIVE_ENCRYPTED;
        case F::TooLarge:
            return ID_ARCHIVE_LARGE;
        case F::TooManyEntries:
            return ID_ARCHIVE_MANY;
        case F::NotFound:
            return ID_ARCHIVE_NOT_FOUND;
        case F::TooDeep:
            return ID_ARCHIVE_DEEP;
        case F::NoImage:
            return ID_ARCHIVE_NO_IMAGE;
        case F::SeveralImages:
            return ID_ARCHIVE_SEVERAL;
        default:
            return ID_ARCHIVE_DAMAGED;
    }
}

}  // namespace korvel::cli::inline texts

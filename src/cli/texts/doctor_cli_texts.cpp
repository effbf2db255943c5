/*
 * Holds the German and English wording for bringing back deleted entries, writing out their
 * remains and comparing images. The rows run in the order of DoctorCliMsg, whose values start at
 * 1. The placeholders are filled in elsewhere, so both languages of a row have to give %1 and %2
 * the same meaning.
 */
#include "cli/texts/doctor_cli_texts.h"

namespace korvel::cli::inline texts {

// Only DC_RESTORED has a written number and the rest count on from it: DC_STOP_HELD is 9 and
// DC_SAME is 17, the row "same". A row added in the middle therefore needs its enum name at the
// same place, or the later messages shift by one. The array size has to grow with it.
const std::array<lang::TextRow, 24> DOCTOR_CLI_ROWS = {{
    {"wiederhergestellt (%1 Sektoren)", "brought back (%1 sectors)"},
    {"kein gelöschter Eintrag dieses Namens", "no deleted entry of that name"},
    {"nicht sicher wiederherzustellen: %1", "cannot be brought back safely: %1"},
    {"get --deleted schreibt, was übrig ist, in ein PC-File",
     "get --deleted writes what is left to a PC file"},
    {"keine gelöschten Einträge", "no deleted entries"},
    {"--as geht nur mit einem NAME", "--as needs exactly one NAME"},
    {"nur teilweise gerettet: %1 von %2 Sektoren", "only partly recovered: %1 of %2 sectors"},
    {"nichts zu retten: schon der erste Sektor gehört nicht mehr sicher zu diesem File",
     "nothing to recover: not even the first sector is surely this file's"},
    {"Sektor %1 gehört jetzt zu %2", "sector %1 now belongs to %2"},
    {"Sektor %1 trägt die Nummer eines anderen Files", "sector %1 carries another file's number"},
    {"Sektor %1 hat eine unmögliche Byteanzahl", "sector %1 has an impossible byte count"},
    {"die Kette kehrt bei Sektor %1 zu sich zurück", "the chain loops back at sector %1"},
    {"die Kette endet vor der Sektorzahl des Eintrags",
     "the chain ends before the entry's sector count"},
    {"die Kette geht über die Sektorzahl des Eintrags hinaus",
     "the chain goes on past the entry's sector count"},
    {"die VTOC führt Sektoren der Kette als belegt", "the VTOC marks sectors of the chain in use"},
    {"der Eintrag nennt keinen ersten Sektor auf der Diskette",
     "the entry names no first sector on the disk"},
    {"gleich", "same"},
    {"nur in %1", "only in %1"},
    {"Inhalt verschieden (%1 gegen %2 Bytes)", "contents differ (%1 against %2 bytes)"},
    {"erster Unterschied bei Byte %1", "first difference at byte %1"},
    {"geschützt nur in %1", "locked only in %1"},
    {"Sektoren: %1 -> %2", "sectors: %1 -> %2"},
    {"%1 Sektoren verschieden", "%1 sectors differ"},
    {"verschieden groß: %1 gegen %2 Sektoren", "different sizes: %1 against %2 sectors"},
}};

}  // namespace korvel::cli::inline texts

// Reading the selected file for the picture and character-set views.
#include "graphics/picture_commands.h"

#include "graphics/charset_view.h"
#include "graphics/picture_decoders.h"

namespace korvel::graphics {
namespace {

// I_AKT, SEK_NR and I_MAX for the file of `row`; false for a row outside ALISTE.
bool readSelectedFile(disk::AtariDisk& disk, selection::Uebergabe& u, int32_t row) {
    if (row < 0 || row >= disk::ALISTE_ROWS) return false;
    u.I_AKT = row;
    u.SEK_NR = disk.ALISTE[static_cast<std::size_t>(row)].SECT;
    u.I_MAX = disk.LESEFILE(u.SEK_NR);
    return true;
}

}  // namespace

bool loadPictureFile(disk::AtariDisk& disk, selection::Uebergabe& u, int32_t selectedRow) {
    u.MODE = 1;
    u.TYP = GR8;
    if (!readSelectedFile(disk, u, selectedRow)) return false;
    u.TYP = guessPictureType(disk.APUFFER, u.I_MAX);
    u.F_ABBR = false;
    return true;
}

bool LADEZS(disk::AtariDisk& disk, selection::Uebergabe& u, int32_t selectedRow,
            platform::Dialogs& dialogs, const lang::Sprache& sp) {
    if (!readSelectedFile(disk, u, selectedRow)) return false;
    return charsetLengthAccepted(u.I_MAX, dialogs, sp);
}

}  // namespace korvel::graphics

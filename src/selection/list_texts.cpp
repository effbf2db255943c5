#include "selection/list_texts.h"

#include "common/strings.h"

namespace korvel::selection {

namespace {
bool validRow(int32_t row) {
    return row >= 0 && row < disk::ALISTE_ROWS;
}
}  // namespace

std::string atariListLine(const disk::AFILES& row) {
    std::string line = row.NAME + common::padLeft(std::to_string(row.SIZE), 5) + "  $" +
                       common::DEZTOHEX(row.SECT, 4);
    // A locked file is marked with a star, as DOS marks it in its listing.
    if (row.ATTR != ATTR_SUBDIR && (row.ATTR & LOCKED_FLAG) != 0) line += " *";
    return line;
}

std::string fileTypeName(const disk::AtariDisk& disk, int32_t row) {
    if (!validRow(row)) return {};
    const disk::AFILES& entry = disk.ALISTE[static_cast<std::size_t>(row)];
    std::string T = disk.FILETYP(common::SUCHEEXT(entry.NAME));
    const std::string_view dataFile = disk.sprache->tx(lang::H_STA_ROWS, 3);
    if (T == dataFile && entry.ATTR == ATTR_SUBDIR)
        T = disk.sprache->tx(lang::H_STA_ROWS, 1);
    else if (T == dataFile && entry.SIZE == 0)
        T = disk.sprache->tx(lang::H_STA_ROWS, 2);
    return T;
}

std::string folderPath(const disk::AtariDisk& disk) {
    std::string P;
    const int32_t levels = std::min(disk.STX, disk::STAPEL_LEVELS - 1);
    for (int32_t level = 0; level <= levels; ++level)
        P += disk.STAPEL[static_cast<std::size_t>(level)].NAME;
    P = common::ENTFLEER(P);
    if (static_cast<int32_t>(P.size()) > FOOTER_PATH_LIMIT) common::ZKGRENZ(P, FOOTER_PATH_LIMIT);
    return P;
}

std::string footerPath(const disk::AtariDisk& disk, int32_t row) {
    if (!validRow(row)) return {};
    std::string P;
    const int32_t levels = std::min(disk.STX, disk::STAPEL_LEVELS - 1);
    for (int32_t level = 0; level <= levels; ++level)
        P += disk.STAPEL[static_cast<std::size_t>(level)].NAME;
    P = common::ENTFLEER(P + disk.ALISTE[static_cast<std::size_t>(row)].NAME);
    if (static_cast<int32_t>(P.size()) > FOOTER_PATH_LIMIT) common::ZKGRENZ(P, FOOTER_PATH_LIMIT);
    return P;
}

std::string sectorLengthText(int32_t SEK_LN) {
    return common::padLeft(std::to_string(SEK_LN), 3);
}

}  // namespace korvel::selection

/*
 * Formats directory entries and paths of the open image as text. A caller that lists several rows
 * can get a common column width from atariCountWidth and pass it to atariListLine, so that the
 * rows line up. The path functions walk the level stack from the root, and the functions that take
 * a row number answer one out of range with an empty string.
 */
#include "selection/list_texts.h"

#include <algorithm>

#include "common/strings.h"

namespace korvel::selection {

namespace {
bool validRow(int32_t row) {
    return row >= 0 && row < disk::ALISTE_ROWS;
}
}  // namespace

std::string atariListLine(const disk::AFILES& row, std::size_t countWidth) {
    // A count too long for the column still stands apart from the name.
    const std::string count = std::to_string(row.SIZE);
    // With countWidth 5, 720 becomes "  720" and 12345 becomes " 12345".
    std::string line = row.NAME + common::padLeft(count, std::max(countWidth, count.size() + 1)) +
                       "  $" + common::DEZTOHEX(row.SECT, 4);
    // A locked file is marked with a star, as DOS marks it in its listing.
    if (row.ATTR != ATTR_SUBDIR && (row.ATTR & LOCKED_FLAG) != 0) line += " *";
    return line;
}

// Four digits still fit the default 5 with their space; a five-digit count widens the column to 6.
std::size_t atariCountWidth(std::span<const disk::AFILES> rows) {
    std::size_t width = ATARI_COUNT_WIDTH;
    for (const disk::AFILES& row : rows)
        width = std::max(width, std::to_string(row.SIZE).size() + 1);
    return width;
}

std::string fileTypeName(const disk::AtariDisk& disk, int32_t row) {
    if (!validRow(row)) return {};
    const disk::AFILES& entry = disk.ALISTE[static_cast<std::size_t>(row)];
    std::string T = disk.FILETYP(common::SUCHEEXT(entry.NAME));
    // The type text itself is compared, so a subdirectory whose extension has a class of its own
    // keeps that class name. The subdirectory test comes before the size test.
    const std::string_view dataFile = disk.sprache->tx(lang::H_STA_ROWS, 3);
    if (T == dataFile && entry.ATTR == ATTR_SUBDIR)
        T = disk.sprache->tx(lang::H_STA_ROWS, 1);
    else if (T == dataFile && entry.SIZE == 0)
        T = disk.sprache->tx(lang::H_STA_ROWS, 2);
    return T;
}

std::string folderPath(const disk::AtariDisk& disk) {
    std::string P;
    // STX is the index of the deepest level, hence the <= below; a negative STX gives an empty
    // path. No separator is inserted, so the level names must bring their own.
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
    // Spaces are removed after joining, so the padding of the row's NAME goes as well and does not
    // count towards the limit.
    P = common::ENTFLEER(P + disk.ALISTE[static_cast<std::size_t>(row)].NAME);
    if (static_cast<int32_t>(P.size()) > FOOTER_PATH_LIMIT) common::ZKGRENZ(P, FOOTER_PATH_LIMIT);
    return P;
}

std::string sectorLengthText(int32_t SEK_LN) {
    return common::padLeft(std::to_string(SEK_LN), 3);
}

}  // namespace korvel::selection

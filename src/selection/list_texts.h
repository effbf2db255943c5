#pragma once
// The texts the main window shows for the open image (korvel-cli lists with the same lines):
// Atari list lines, file-type names, the footer path of the selected file and the sector-length
// field.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "disk/atari_disk.h"

namespace korvel::selection {

inline constexpr uint8_t ATTR_SUBDIR = 0x10;  // MyDOS flag byte of a subdirectory entry
inline constexpr uint8_t LOCKED_FLAG = 0x20;  // flag bit of a locked file
inline constexpr int32_t FOOTER_PATH_LIMIT = 40;

inline constexpr std::size_t ATARI_COUNT_WIDTH = 5;  // the size column of a list line

// One Atari list line: the 12-character NAME, the size in sectors right-aligned in
// `countWidth` (a wider number gets one space before it), "  $" and the start sector as 4 hex
// digits; " *" after a locked file.
std::string atariListLine(const disk::AFILES& row, std::size_t countWidth = ATARI_COUNT_WIDTH);
// The size column that holds every count of `rows` with a space before it: ATARI_COUNT_WIDTH
// unless a count has 5 digits or more (large MyDOS disks).
std::size_t atariCountWidth(std::span<const disk::AFILES> rows);

// File-type name of ALISTE[row] in the current language: its class by extension, or
// "Verzeichnis" for a subdirectory and "Kommentar" for a 0-sector entry of no known class.
// A row outside 0..127 gives "".
std::string fileTypeName(const disk::AtariDisk& disk, int32_t row);

// Path of ALISTE[row] from the root: the level names and the row name without spaces
// (GAMES>ARCADE>PACMAN.COM), cut to "..." + the last 37 characters when longer than 40.
std::string footerPath(const disk::AtariDisk& disk, int32_t row);

// Path of the listed directory as the footer shows it (GAMES>ARCADE>), cut as footerPath cuts.
std::string folderPath(const disk::AtariDisk& disk);

// Sector length as the header shows it: decimal, right-aligned in 3 characters.
std::string sectorLengthText(int32_t SEK_LN);

}  // namespace korvel::selection

#pragma once
// One sector as text lines for the command line: 16 bytes a line, the offset in the sector,
// the bytes in hex and the bytes as characters (bit 7 cleared, control codes as ".").
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::sector_editor {

// "00: 01 02 ... 0F  ................" for every 16 bytes; a short last line keeps the
// character column in place.
std::vector<std::string> sectorDumpLines(std::span<const uint8_t> bytes);
// A sector number typed as decimal ("720") or as "$" and 1-4 hex digits ("$2D0", "$2d0");
// nullopt for anything else (empty, signs, other characters, more than 5 decimal digits).
std::optional<int32_t> parseSectorNumber(std::string_view text);

}  // namespace korvel::sector_editor

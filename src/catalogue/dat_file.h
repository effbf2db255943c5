#pragma once
// DAT files of known dumps in the common XML form of collection checkers:
//     <datafile><header>...</header>
//       <game name="Title (Maker)"><rom name="title.atr" size="92176" crc="..." md5="..."
//            sha1="..."/></game> ...</datafile>
// ("machine" is taken like "game"). The file is outside input: it is read only up to
// DAT_SIZE_LIMIT, and pugixml neither reads a DTD nor expands entities beyond XML's own five
// and character references, so nothing outside the file is ever fetched.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::catalogue {

inline constexpr int64_t DAT_SIZE_LIMIT = 64LL << 20;

struct KnownDump {
    std::string name;  // the game's name
    std::string rom;   // the rom's file name
    std::optional<int64_t> size;
    std::string crc32, md5, sha1;  // lower-case hex; "" when the DAT leaves it out
};

// Why a DAT file was not taken. The numbers follow the catalogue's message rows.
enum class DatError : int { None = 0, Unreadable = 7, TooLarge = 8, NotDat = 9 };

struct DatResult {
    DatError error = DatError::None;
    std::string detail;  // the parser's or the system's words
    std::vector<KnownDump> dumps;
};

// The entries of the DAT file at `path`.
DatResult readDatFile(const std::string& path);
// The entries of DAT text `xml`.
DatResult parseDat(std::string_view xml);

}  // namespace korvel::catalogue

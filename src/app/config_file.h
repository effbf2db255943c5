#pragma once
// The configuration file "korvel.cfg" in the start folder: exactly 8 lines ended by CR LF, no
// keys and no header. Lines 1-6 are the extension lists of the file classes (text, source,
// binary, picture, character set, BASIC; 40 characters each), line 7 the listed PC folder
// (whole line, ending in "/"), line 8 the language code (2 characters).
#include <cstdint>
#include <string>
#include <string_view>

#include "disk/atari_disk.h"

namespace korvel::app {

inline constexpr int32_t EXT_LIMIT = 40;  // characters kept of each extension list
inline constexpr int32_t SPRACHE_LIMIT = 2;

// The eight persisted settings, in memory.
struct Konfiguration {
    disk::ExtensionLists EXT;
    std::string WORK_DIR;  // empty, or a folder ending in "/"
    std::string SPRACHE = "de";
};

// STAMMPFAD + "/korvel.cfg".
std::string configPath(const std::string& STAMMPFAD);

// Reads the file into cfg. Missing lines give empty values; surplus characters beyond a line's
// limit (counted in UTF-8 characters) are skipped; lines after the eighth are never read. Lines
// may end in CR LF, LF or CR. Returns 0, or the I/O error number (cfg unchanged then).
int32_t LADECFG(const std::string& path, Konfiguration& cfg);

// Writes the 8 lines through a temporary file in the same folder renamed over `path`, so a
// failed write leaves the old file intact. Returns 0, or the I/O error number.
int32_t SCHREIBECFG(const std::string& path, const Konfiguration& cfg);

// The first `limit` UTF-8 characters of text (a character is never cut in half).
std::string firstCharacters(std::string_view text, int32_t limit);

// WORK_DIR as the program uses it: "" stays ""; a relative folder is taken from STAMMPFAD;
// a missing trailing "/" is added.
std::string normalizedWorkDir(const std::string& WORK_DIR, const std::string& STAMMPFAD);

}  // namespace korvel::app

/*
 * Reads and writes the settings by walking one table, LINES, whose order is the line order of the
 * file; a setting's place and length limit are therefore fixed there for both directions. Reading
 * splits the content into at most eight lines and cuts each to its limit; writing joins the fields
 * again and leaves the replacing of the file to writeFileReplacing.
 */
#include "app/config_file.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "common/io_error.h"
#include "platform/safe_file.h"

namespace korvel::app {

namespace {

constexpr int32_t WHOLE_LINE = -1;
constexpr int32_t LINE_COUNT = 8;

// The settings in file order with the read limit of each line.
struct Line {
    // Exactly one of the two pointers is set in each entry; field() tests plain and otherwise
    // follows list.
    std::string Konfiguration::*plain;        // WORK_DIR or SPRACHE
    std::string disk::ExtensionLists::*list;  // an extension list
    int32_t limit;
};
// The file has no keys, so moving an entry would load existing files into the wrong settings.
constexpr std::array<Line, LINE_COUNT> LINES = {{
    {nullptr, &disk::ExtensionLists::EXT_TXT, EXT_LIMIT},
    {nullptr, &disk::ExtensionLists::EXT_QUE, EXT_LIMIT},
    {nullptr, &disk::ExtensionLists::EXT_BIN, EXT_LIMIT},
    {nullptr, &disk::ExtensionLists::EXT_PIC, EXT_LIMIT},
    {nullptr, &disk::ExtensionLists::EXT_FNT, EXT_LIMIT},
    {nullptr, &disk::ExtensionLists::EXT_BAS, EXT_LIMIT},
    {&Konfiguration::WORK_DIR, nullptr, WHOLE_LINE},
    {&Konfiguration::SPRACHE, nullptr, SPRACHE_LIMIT},
}};

std::string& field(Konfiguration& cfg, const Line& line) {
    return line.plain != nullptr ? cfg.*line.plain : cfg.EXT.*line.list;
}

const std::string& field(const Konfiguration& cfg, const Line& line) {
    return line.plain != nullptr ? cfg.*line.plain : cfg.EXT.*line.list;
}

// Splits text at CR LF, LF or CR; a final line without an end counts too.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size() && lines.size() < LINE_COUNT; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            current += c;
            continue;
        }
        // CR LF counts as one end: "A\r\nB" gives "A" and "B", without an empty line between them.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(std::move(current));
        current.clear();
    }
    // An empty rest after the last line end is not a line of its own.
    if (!current.empty() && lines.size() < LINE_COUNT) lines.push_back(std::move(current));
    return lines;
}

}  // namespace

std::string configPath(const std::string& STAMMPFAD) {
    // The root folder is treated as "", which avoids "//korvel.cfg".
    return (STAMMPFAD == "/" ? std::string() : STAMMPFAD) + "/korvel.cfg";
}

std::string firstCharacters(std::string_view text, int32_t limit) {
    if (limit < 0) return std::string(text);
    std::size_t end = 0;
    // Each round takes one whole character. "für" with limit 2 gives "fü", which is 3 bytes,
    // because ü takes two.
    for (int32_t count = 0; end < text.size() && count < limit; ++count) {
        ++end;  // past the lead byte, then past its continuation bytes (10xxxxxx)
        while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

int32_t LADECFG(const std::string& path, Konfiguration& cfg) {
    std::ifstream in(path, std::ios::binary);
    // The stream need not set errno, so 0 is replaced by a code that still reports a failure.
    if (!in) return common::ioCodeFromErrno(errno != 0 ? errno : ENOENT);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return common::ioCodeFromErrno(errno != 0 ? errno : EIO);
    const std::vector<std::string> lines = splitLines(content.str());
    for (std::size_t i = 0; i < LINES.size(); ++i) {
        // A missing line overwrites its setting with "", so after a short file even the language
        // default "de" is gone.
        const std::string text = i < lines.size() ? lines[i] : std::string();
        field(cfg, LINES[i]) = firstCharacters(text, LINES[i].limit);
    }
    return 0;
}

int32_t SCHREIBECFG(const std::string& path, const Konfiguration& cfg) {
    std::string text;
    // No limits are applied here; a list of more than 40 characters is written whole and cut at
    // the next LADECFG.
    for (const Line& line : LINES) text += field(cfg, line) + "\r\n";
    return platform::writeFileReplacing(path, text);
}

std::string normalizedWorkDir(const std::string& WORK_DIR, const std::string& STAMMPFAD) {
    if (WORK_DIR.empty()) return WORK_DIR;
    std::string dir = WORK_DIR;
    // With STAMMPFAD "/data", "disks" becomes "/data/disks" and then, with the slash added below,
    // "/data/disks/".
    if (dir.front() != '/') dir = (STAMMPFAD == "/" ? std::string() : STAMMPFAD) + "/" + dir;
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace korvel::app

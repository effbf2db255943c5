// The ATARIPATH walk of CliSession: names joined with ">" or "/", compared without spaces and
// case, descending level by level through STAPEL as the main window does on a double click.
#include <vector>

#include "cli/cli_session.h"
#include "common/strings.h"

namespace korvel::cli {

std::vector<std::string> splitAtariPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '>' || c == '/') {
            if (!common::ENTFLEER(part).empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!common::ENTFLEER(part).empty()) parts.push_back(part);
    return parts;
}

namespace {

// Row of the first entry named `key` among rows 0..last; directories only when `dirOnly`.
int32_t findRow(const disk::AtariDisk& d, int32_t last, const std::string& key, bool dirOnly) {
    for (int32_t r = 0; r <= last; ++r) {
        const disk::AFILES& e = d.ALISTE[static_cast<std::size_t>(r)];
        if (dirOnly && e.ATTR != disk::DIRECTORY_FLAG) continue;
        if (nameKey(e.NAME) == key) return r;
    }
    return -1;
}

// A listed name as the window's footer shows it, without the ">" that marks a subdirectory.
std::string shownName(std::string_view name) {
    std::string shown = common::ENTFLEER(name);
    if (!shown.empty() && shown.back() == '>') shown.pop_back();
    return shown;
}

}  // namespace

std::string nameKey(std::string_view name) {
    std::string key = common::upperAscii(common::ENTFLEER(name));
    while (!key.empty() && (key.back() == '>' || key.back() == '.')) key.pop_back();
    return key;
}

int32_t CliSession::enterDirectory(const disk::AFILES& e) {
    disk::AtariDisk& d = disk();
    // A damaged entry may place the directory outside the disk: it lists as empty, but the
    // user learns why.
    if (e.SECT < 1 || e.SECT > d.SEK_MAX) note(CLI_BAD_START, pathOf(e));
    if (!d.enterSubdirectory(e)) {
        fail(CLI_TOO_DEEP, pathOf(e));
        return -2;
    }
    return d.ATLISTE();
}

int32_t CliSession::locate(std::string_view atariPath) {
    disk::AtariDisk& d = disk();
    d.rootLevel();
    int32_t last = d.ATLISTE();
    const std::vector<std::string> parts = splitAtariPath(atariPath);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string key = nameKey(parts[i]);
        const bool final = i + 1 == parts.size();
        const int32_t row = findRow(d, last, key, !final);
        if (row < 0) {
            const bool isFile = !final && findRow(d, last, key, false) >= 0;
            fail(isFile ? CLI_NOT_A_DIRECTORY : CLI_NOT_FOUND, atariPath);
            return -2;
        }
        if (final) return row;
        last = enterDirectory(d.ALISTE[static_cast<std::size_t>(row)]);
        if (last == -2) return -2;
    }
    return -1;
}

bool CliSession::selectFile(const std::string& image, std::string_view atariPath) {
    if (!openImage(image, true)) return false;
    if (treeDisk()) return selectTreeFile(atariPath);
    const int32_t row = locate(atariPath);
    if (row == -2) return false;
    disk::AtariDisk& d = disk();
    if (row == -1 || d.ALISTE[static_cast<std::size_t>(row)].ATTR == disk::DIRECTORY_FLAG) {
        fail(CLI_NOT_A_FILE, atariPath);
        return false;
    }
    const int32_t start = d.ALISTE[static_cast<std::size_t>(row)].SECT;
    if (start < 1 || start > d.SEK_MAX) {
        fail(CLI_BAD_START, atariPath);
        return false;
    }
    handover.I_AKT = row;
    handover.SEK_NR = start;
    return true;
}

bool CliSession::readFile(const std::string& image, std::string_view atariPath) {
    if (!selectFile(image, atariPath)) return false;
    handover.I_MAX = disk().LESEFILE(handover.SEK_NR);
    return true;
}

std::string CliSession::levelPath() const {
    std::string path;
    for (int32_t l = 1; l <= atari->STX; ++l) {
        if (!path.empty()) path += '>';
        path += shownName(atari->STAPEL[static_cast<std::size_t>(l)].NAME);
    }
    return path;
}

std::string CliSession::pathOf(const disk::AFILES& entry) const {
    const std::string level = levelPath();
    const std::string name = shownName(entry.NAME);
    return level.empty() ? name : level + '>' + name;
}

}  // namespace korvel::cli

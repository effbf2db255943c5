// The PC folder list. Folders first ("[..]" unless at "/", then the others; a name starting
// with "." is hidden), then the *.ATR and the *.XFD images, each group sorted by name without
// regard to case, as the desktop shows them.
#include "disk/pc_folder.h"

#include <algorithm>
#include <filesystem>

#include "common/file_system.h"
#include "common/strings.h"

namespace korvel::disk {

namespace fs = std::filesystem;

namespace {
// Folder attribute words as the folder search knows them.
constexpr int ATTR_READ_ONLY = 1;
constexpr int ATTR_HIDDEN = 2;
constexpr int ATTR_DIRECTORY = 16;
constexpr std::size_t PC_LINE_WIDTH = 21;

struct Found {
    std::string name;
    int32_t size;
};

struct Groups {
    std::vector<Found> folders, atr, xfd;
};

bool nameLess(const Found& a, const Found& b) {
    std::string la = common::lowerAscii(a.name), lb = common::lowerAscii(b.name);
    return la != lb ? la < lb : a.name < b.name;
}

std::string extensionOf(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : common::upperAscii(name.substr(dot + 1));
}

// Optical discs (UDF) give every folder the read-only attribute, so it is expected there;
// elsewhere a folder carries only the directory bit, plus "hidden" for a dot name.
int folderAttribute(const std::string& name, bool udf) {
    int attr = ATTR_DIRECTORY | (udf ? ATTR_READ_ONLY : 0);
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= ATTR_HIDDEN;
    return attr;
}

bool collect(const fs::path& dir, bool udf, Groups& g) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return false;
    const int accepted = ATTR_DIRECTORY | (udf ? ATTR_READ_ONLY : 0);
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        std::error_code sec;
        if (it->is_directory(sec)) {
            if (folderAttribute(name, udf) == accepted) g.folders.push_back({"[" + name + "]", 0});
            continue;
        }
        if (!it->is_regular_file(sec)) continue;
        // Low 32 bits of the size, as the folder search reports it.
        auto size = static_cast<int32_t>(static_cast<uint32_t>(it->file_size(sec)));
        std::string ext = extensionOf(name);
        if (ext == "ATR") g.atr.push_back({name, size});
        if (ext == "XFD") g.xfd.push_back({name, size});
    }
    return true;
}
}  // namespace

void PcFolder::PPUFFERCLEAR() {
    for (auto& e : PLISTE) e = PFILES{};
    truncated = false;
}

int32_t PcFolder::PCLISTE(const std::string& DIR) {
    truncated = false;
    fs::path dir = DIR.empty() ? fs::path(".") : fs::path(DIR);
    Groups g;
    if (!collect(dir, common::GETFILESYSTEM(dir.string()) == "UDF", g)) return -1;
    for (auto* group : {&g.folders, &g.atr, &g.xfd})
        std::sort(group->begin(), group->end(), nameLess);
    std::error_code ec;
    if (fs::weakly_canonical(dir, ec) != fs::path("/"))
        g.folders.insert(g.folders.begin(), Found{"[..]", 0});
    int32_t count = 0;
    for (auto* group : {&g.folders, &g.atr, &g.xfd})
        for (const auto& f : *group) {
            if (count == PLISTE_ROWS) {
                truncated = true;
                return count - 1;
            }
            PLISTE[static_cast<std::size_t>(count++)] = PFILES{f.name, f.size};
        }
    return count - 1;
}

std::vector<std::string> PcFolder::ZEIGEPCFILES(int32_t LAENGE) const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i <= LAENGE && i < PLISTE_ROWS; ++i)
        lines.push_back(pcListLine(PLISTE[static_cast<std::size_t>(i)]));
    return lines;
}

std::string pcListLine(const PFILES& entry) {
    if (entry.SIZE <= 0) return entry.NAME;
    std::string line = entry.NAME + " ";  // at least one space before the size
    if (line.size() < PC_LINE_WIDTH) line.resize(PC_LINE_WIDTH, ' ');
    return line + std::to_string(entry.SIZE);
}

}  // namespace korvel::disk

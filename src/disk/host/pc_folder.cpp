// The PC folder list. Folders first ("[..]" unless at "/", then the others; a name starting
// with "." is hidden), then the *.ATR and the *.XFD images, each group sorted by name without
// regard to case, as the desktop shows them.
#include "disk/host/pc_folder.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "common/file_system.h"
#include "common/strings.h"

namespace korvel::disk::inline host {

namespace fs = std::filesystem;

namespace {
// Folder attribute words as the folder search knows them.
constexpr int ATTR_READ_ONLY = 1;
constexpr int ATTR_HIDDEN = 2;
constexpr int ATTR_DIRECTORY = 16;

struct Groups {
    std::vector<PFILES> folders, atr, xfd;
};

bool nameLess(const PFILES& a, const PFILES& b) {
    std::string la = common::lowerAscii(a.NAME), lb = common::lowerAscii(b.NAME);
    return la != lb ? la < lb : a.NAME < b.NAME;
}

// Characters of a UTF-8 name: every byte but the continuation bytes starts one.
std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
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
            if (folderAttribute(name, udf) == accepted)
                g.folders.push_back({"[" + name + "]", 0, true});
            continue;
        }
        if (!it->is_regular_file(sec)) continue;
        // Low 32 bits of the size, as the folder search reports it.
        auto size = static_cast<int32_t>(static_cast<uint32_t>(it->file_size(sec)));
        std::string ext = extensionOf(name);
        if (ext == "ATR") g.atr.push_back({name, size, false});
        if (ext == "XFD") g.xfd.push_back({name, size, false});
    }
    return true;
}
}  // namespace

void PcFolder::PPUFFERCLEAR() {
    PLISTE.clear();
}

int32_t PcFolder::PCLISTE(const std::string& DIR) {
    PLISTE.clear();
    fs::path dir = DIR.empty() ? fs::path(".") : fs::path(DIR);
    Groups g;
    if (!collect(dir, common::GETFILESYSTEM(dir.string()) == "UDF", g)) return -1;
    for (auto* group : {&g.folders, &g.atr, &g.xfd})
        std::sort(group->begin(), group->end(), nameLess);
    std::error_code ec;
    if (fs::weakly_canonical(dir, ec) != fs::path("/"))
        g.folders.insert(g.folders.begin(), PFILES{"[..]", 0, true});
    PLISTE.reserve(g.folders.size() + g.atr.size() + g.xfd.size());
    for (auto* group : {&g.folders, &g.atr, &g.xfd})
        for (auto& f : *group) PLISTE.push_back(std::move(f));
    return static_cast<int32_t>(PLISTE.size()) - 1;
}

std::vector<std::string> PcFolder::ZEIGEPCFILES(int32_t LAENGE) const {
    const std::size_t count =
        LAENGE < 0 ? 0 : std::min(PLISTE.size(), static_cast<std::size_t>(LAENGE) + 1);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) lines.push_back(pcListLine(PLISTE[i]));
    return lines;
}

std::string pcListLine(const PFILES& entry) {
    if (entry.isFolder) return entry.NAME;
    const std::size_t width = characterCount(entry.NAME) + 1;  // at least one space
    std::string line = entry.NAME;
    line.append(width < PC_LINE_WIDTH ? PC_LINE_WIDTH - width + 1 : 1, ' ');
    return line + std::to_string(static_cast<uint32_t>(entry.SIZE));
}

}  // namespace korvel::disk::inline host

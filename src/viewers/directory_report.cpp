#include "viewers/directory_report.h"

#include <algorithm>
#include <vector>

#include "common/strings.h"
#include "disk/probe/file_system_probe.h"
#include "lang/text_tables.h"

namespace korvel::viewers {

namespace {

constexpr std::size_t SIZE_COLUMN = 5;  // the last five characters end the size column

struct SavedDirectory {
    int32_t STX;
    std::array<disk::SUBDIR, disk::STAPEL_LEVELS> STAPEL;
    std::array<disk::AFILES, disk::ALISTE_ROWS> ALISTE;
    int32_t I_AKT;
};

std::string indentation(int32_t level) {
    if (level <= 0) return {};
    return std::string(static_cast<std::size_t>(level - 1) * 5, ' ') + "  +- ";
}

// Enters the subdirectory `entry` below level STX, noting where the parent's listing goes on,
// unless the directory was listed before or the stack is full; true when entered.
bool descend(disk::AtariDisk& disk, const disk::AFILES& entry, int32_t next,
             std::vector<int32_t>& visited) {
    if (std::find(visited.begin(), visited.end(), entry.SECT) != visited.end()) return false;
    const int32_t parent = disk.STX;
    if (!disk.enterSubdirectory(entry)) return false;
    visited.push_back(entry.SECT);
    disk.STAPEL[static_cast<std::size_t>(parent)].J_AKT = next;
    return true;
}

// The depth-first walk; returns the unaligned lines (at most TEXT_AREA_MAX_LINES).
std::vector<std::string> walkTree(GenContext& ctx) {
    disk::AtariDisk& disk = ctx.disk;
    disk.rootLevel();
    disk.STAPEL[0].J_AKT = 0;
    std::vector<int32_t> visited{disk.STAPEL[0].SECT};
    std::vector<std::string> lines;
    while (disk.STX >= 0 && lines.size() < TEXT_AREA_MAX_LINES) {
        const int32_t last = disk.ATLISTE();
        if (last > 0) disk.ATSORT(last);
        int32_t& I_AKT = ctx.ub.I_AKT;
        I_AKT = disk.STAPEL[static_cast<std::size_t>(disk.STX)].J_AKT;
        bool entered = false;
        for (; I_AKT <= last && !entered; ++I_AKT) {
            const disk::AFILES& entry = disk.ALISTE[static_cast<std::size_t>(I_AKT)];
            lines.push_back(reportEntryLine(entry, disk.STX));
            entered =
                entry.ATTR == disk::DIRECTORY_FLAG && descend(disk, entry, I_AKT + 1, visited);
        }
        if (!entered) --disk.STX;
    }
    return lines;
}

// Pads every line to `width` by spaces in front of its last five characters.
void alignSizeColumn(std::vector<std::string>& lines, std::size_t width) {
    for (std::string& line : lines) {
        if (line.size() >= width) continue;
        const std::size_t at = line.size() > SIZE_COLUMN ? line.size() - SIZE_COLUMN : 0;
        line.insert(at, width - line.size(), ' ');
    }
}

}  // namespace

std::string reportEntryLine(const disk::AFILES& entry, int32_t level) {
    std::string name = common::ENTFLEER(entry.NAME);
    if (entry.ATTR == disk::DIRECTORY_FLAG) {
        if (!name.empty()) name.pop_back();  // the ">" of the listed name
        return indentation(level) + name + "   <DIR>";
    }
    return indentation(level) + name + common::padLeft(std::to_string(entry.SIZE), 7) + " ";
}

void VERZEICHNIS(GenContext& ctx, LineSink& sink) {
    disk::AtariDisk& disk = ctx.disk;
    const SavedDirectory saved{disk.STX, disk.STAPEL, disk.ALISTE, ctx.ub.I_AKT};

    std::vector<std::string> lines = walkTree(ctx);
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    const std::size_t width = longest + 1;
    alignSizeColumn(lines, width);

    LineWriter out(sink, ctx);
    bool ok = true;
    for (std::size_t i = 0; ok && i < lines.size(); ++i) ok = out.put(lines[i]);
    ok = ok && out.put("");
    // An overwritten VTOC holds no count to show.
    const bool counted = !korvel::disk::probeFileSystem(disk).vtocDamaged;
    if (ok)
        out.put((counted ? common::ZKZAHL(disk.ATFREI()) : std::string("-")) +
                std::string(ctx.sprache().tx(lang::T_MSG_ROWS, 6)));
    ctx.fontSize = width > 80 ? SMALL_FONT_SIZE : TEXT_FONT_SIZE;

    disk.STX = saved.STX;
    disk.STAPEL = saved.STAPEL;
    disk.ALISTE = saved.ALISTE;
    ctx.ub.I_AKT = saved.I_AKT;
}

}  // namespace korvel::viewers

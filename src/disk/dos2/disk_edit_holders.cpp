// Which sectors the files of a disk hold, and which of them more than one file holds; each
// sector followed at most once per link mask, so a crafted disk of hundreds of thousands of
// entries sharing one chain costs what its sectors cost.
#include <array>

#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit.h"
#include "disk/image/large_buffer.h"

namespace korvel::disk::inline dos2 {

uint8_t DiskEditor::linkMask(uint8_t flag) const {
    return layout_.wholeLinks || (flag & PLAIN_LINKS_BIT) ? 255 : 3;
}

int32_t DiskEditor::nextSector(int32_t s, uint8_t mask) const {
    const auto sec = image_.sector(s);
    const std::size_t n = sec.size();
    return (sec[n - 3] & mask) * 256 + sec[n - 2];
}

// The first sector and link mask of every file entry in every directory, but `skip`.
std::vector<DiskEditor::ChainStart> DiskEditor::chainStarts(const Entry* skip) const {
    std::vector<ChainStart> out;
    std::vector<int32_t> dirs{ROOT_FIRST};
    std::vector<bool> seen(static_cast<std::size_t>(image_.sectorCount) + 1, false);
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        const int32_t first = dirs[d];
        if (first < 1 || first > image_.sectorCount || seen[static_cast<std::size_t>(first)])
            continue;
        seen[static_cast<std::size_t>(first)] = true;
        for (const Entry& entry : storedEntries(Directory{first, ""})) {
            if (entry.flag == DIRECTORY_FLAG) dirs.push_back(entry.start);
            if (!isFileFlag(entry.flag)) continue;
            if (skip && skip->dir.first == first && skip->slot == entry.slot) continue;
            out.push_back({entry.start, linkMask(entry.flag)});
        }
    }
    return out;
}

// Per sector: 0 no chain holds it, 1 one chain, 2 more than one. Where a chain meets a sector
// an earlier chain passed (with the same mask), the rest is the earlier chain's: the meeting
// sector and all after it are held twice, marked by one walk along them afterwards.
std::vector<uint8_t> DiskEditor::chainHolders(const std::vector<ChainStart>& starts) const {
    const auto size = static_cast<std::size_t>(image_.sectorCount) + 1;
    std::vector<uint8_t> holders(size, 0);
    // The first chain to pass each sector, as its index + 1 (0: none yet): fresh zero room then
    // serves, and on a large disk only the pages of the sectors chains pass are ever touched.
    std::array<ZeroedVector<int32_t>, 2> owner;
    for (auto& own : owner) own.resize(size);
    std::vector<std::pair<int32_t, uint8_t>> meetings;
    const auto onDisk = [this](int32_t s) { return s >= 1 && s <= image_.sectorCount; };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const uint8_t mask = starts[i].mask;
        auto& own = owner[mask == 255 ? 1 : 0];
        const auto id = static_cast<int32_t>(i) + 1;
        for (int32_t s = starts[i].first; onDisk(s); s = nextSector(s, mask)) {
            int32_t& o = own[static_cast<std::size_t>(s)];
            if (o == id) break;  // the chain loops back into itself
            if (o != 0) {
                meetings.emplace_back(s, mask);
                break;
            }
            o = id;
            uint8_t& h = holders[static_cast<std::size_t>(s)];
            h = h == 0 ? 1 : 2;  // also a sector that chains of the other mask pass
        }
    }
    std::array<std::vector<bool>, 2> shared{std::vector<bool>(size, false),
                                            std::vector<bool>(size, false)};
    for (auto [s, mask] : meetings) {
        auto& done = shared[mask == 255 ? 1 : 0];
        for (; onDisk(s) && !done[static_cast<std::size_t>(s)]; s = nextSector(s, mask)) {
            done[static_cast<std::size_t>(s)] = true;
            holders[static_cast<std::size_t>(s)] = 2;
        }
    }
    return holders;
}

}  // namespace korvel::disk::inline dos2

// The SpartaDOS health check: who holds which sector, how every map chain ends, lengths against
// maps, and the bitmap.
#include "disk/sparta/sparta_check.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "disk/sparta/sparta_fs.h"

namespace korvel::disk::inline sparta {

namespace {

// Holders are numbered from 0 as indexes into holders_, so -1 can't clash with one.
constexpr int32_t NOBODY = -1;
constexpr int32_t BOOT_SECTORS = 3;

// Each sector gets at most one owner, the first holder to claim it; later claims become
// cross-links. An object serves a single run, because run() moves its report out.
class SpartaChecker {
public:
    // One slot more than there are sectors lets a sector number be the index, with slot 0 unused.
    // mapFollowed_ takes its size from owner_, so owner_ must stay declared before it.
    explicit SpartaChecker(const AtariDisk& disk)
        : disk_(disk),
          ss_(spartaSectorSize(disk)),
          owner_(static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)) + 1, NOBODY),
          mapFollowed_(owner_.size(), false) {}

    // Data slots in one map sector: four bytes go to its links and each slot takes two, so
    // 128-byte sectors give 62 and 256-byte sectors 126.
    int32_t perMap() const { return (ss_ - 4) / 2; }

    // The order decides who owns a disputed sector: system areas first, then directories, then
    // files. The bitmap comes last because it is compared with the finished owner table.
    CheckReport run() {
        boot_ = readSpartaBoot(disk_);
        tree_ = walkSpartaTree(disk_);
        bitmap_ = readSpartaBitmap(disk_, boot_);
        report_.vtocCode = boot_.version;
        report_.directories = static_cast<int32_t>(tree_.dirs.size());
        claimSystemAreas();
        for (std::size_t d = 0; d < tree_.dirs.size(); ++d) checkDirectory(static_cast<int32_t>(d));
        for (std::size_t e = 0; e < tree_.entries.size(); ++e) checkEntry(static_cast<int32_t>(e));
        checkBitmap();
        // Pushed directly and not through add(), which would apply the limit to these lines too
        // and could change unlisted_ while it is being walked.
        for (const auto& [kind, count] : unlisted_)
            report_.findings.push_back(
                {FindingKind::MoreFindings, "", std::string(findingKey(kind)), {}, 0, count});
        return std::move(report_);
    }

private:
    const AtariDisk& disk_;
    int32_t ss_;
    SpartaBoot boot_;
    DirectoryTree tree_;
    SpartaBitmap bitmap_;
    CheckReport report_;
    std::vector<std::string> holders_;
    std::vector<int32_t> owner_;
    // Keyed by owner and newcomer; the value is the index of their finding in report_.findings, or
    // SIZE_MAX when it was not listed. Findings may therefore only be appended, never removed or
    // reordered.
    std::map<std::pair<int32_t, int32_t>, std::size_t> crossLinks_;
    std::vector<bool> mapFollowed_;  // maps whose data a holder has claimed already
    std::map<FindingKind, int32_t> listed_;
    std::map<FindingKind, int32_t> unlisted_;

    bool onDisk(int64_t s) const { return s >= 1 && s <= disk_.SEK_MAX; }
    // Lists at most MAX_LISTED_FINDINGS of a kind (a crafted disk could give one per entry);
    // the rest are counted.
    void add(Finding f) {
        if (listed_[f.kind] < MAX_LISTED_FINDINGS) {
            ++listed_[f.kind];
            report_.findings.push_back(std::move(f));
        } else {
            ++unlisted_[f.kind];
        }
    }

    // The same name added twice gives two numbers, so two entries of one name still count as
    // separate holders.
    int32_t addHolder(std::string name) {
        holders_.push_back(std::move(name));
        return static_cast<int32_t>(holders_.size()) - 1;
    }

    // Needs a sector number from 0 to SEK_MAX, since it indexes owner_ without a test.
    void claim(int32_t s, int32_t holder) {
        int32_t& owner = owner_[static_cast<std::size_t>(s)];
        if (owner == NOBODY) {
            owner = holder;
            return;
        }
        if (owner == holder) return;
        // One finding serves a pair of holders: if a file runs over ten sectors of another, the
        // first makes the finding and all ten are gathered in it. add() can't be used here because
        // the finding's index is needed for the later sectors.
        auto [it, added] = crossLinks_.try_emplace({owner, holder}, SIZE_MAX);
        if (added && listed_[FindingKind::CrossLink] < MAX_LISTED_FINDINGS) {
            ++listed_[FindingKind::CrossLink];
            it->second = report_.findings.size();
            report_.findings.push_back({FindingKind::CrossLink,
                                        holders_[static_cast<std::size_t>(holder)],
                                        holders_[static_cast<std::size_t>(owner)],
                                        {},
                                        0,
                                        0});
        } else if (added) {
            ++unlisted_[FindingKind::CrossLink];
        }
        if (it->second != SIZE_MAX) report_.findings[it->second].sectors.push_back(s);
    }

    void claimSystemAreas() {
        const int32_t boot = addHolder("boot sectors");
        // The boot code's 384 bytes fill sector 1 alone on a disk of 512-byte sectors (its
        // bitmap may start at sector 2).
        const int32_t bootSectors = disk_.SEK_LN == 512 ? 1 : BOOT_SECTORS;
        for (int32_t s = 1; s <= std::min(bootSectors, disk_.SEK_MAX); ++s) claim(s, boot);
        const int32_t bitmap = addHolder("bitmap");
        for (int32_t i = 0; i < boot_.bitmapSectors; ++i)
            if (onDisk(boot_.firstBitmap + i)) claim(boot_.firstBitmap + i, bitmap);
        if (bitmap_.outsideSector != 0)
            add({FindingKind::BitmapOutside, "", "", {bitmap_.outsideSector}, 0, 0});
    }

    void checkDirectory(int32_t d) {
        const DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(d)];
        const std::string path = tree_.directoryPath(d);
        if (node.end == DirectoryEnd::Budget)
            add({FindingKind::DirectoryBudget, "", "", {}, 0, DIRECTORY_SECTOR_BUDGET});
        if (node.end == DirectoryEnd::OutsideDisk)
            add({FindingKind::DirectoryOutside, path, "", {node.endSector}, 0, 0});
        if (node.end == DirectoryEnd::SharedSectors)
            add({FindingKind::ChainLoop,
                 path.empty() ? "the root directory" : path,
                 "",
                 {node.endSector},
                 0,
                 node.sectorsRead});
        // Only a directory read to its normal end has its chain claimed. The test of the first
        // sector also keeps checkChain's lookup in mapFollowed_ within range.
        if (node.end != DirectoryEnd::Normal || !onDisk(node.first)) return;
        const int32_t holder = addHolder(path.empty() ? "the root directory" : "directory " + path);
        checkChain(path.empty() ? "the root directory" : path, holder, node.first, node.size);
    }

    void checkEntry(int32_t index) {
        const RawEntry& e = tree_.entries[static_cast<std::size_t>(index)];
        // A directory's own sectors are claimed by checkDirectory, so its entry is only looked at
        // for a directory that is shared.
        if (e.isDirectory()) {
            if (tree_.opensSharedDirectory(index)) add(sharedDirectoryFinding(tree_, index));
            return;
        }
        // Counted before the tests below, so empty files and files with a bad start are included.
        ++report_.files;
        if (e.bytes == 0 && e.start == 0) return;  // an empty file holds no sectors
        const std::string path = tree_.displayPath(index);
        // A start of 0 with a length above 0 also ends here.
        if (!onDisk(e.start)) {
            add({FindingKind::BadStart, path, "", {e.start}, 0, 0});
            return;
        }
        checkChain(path, addHolder(path), e.start, e.bytes);
    }

    // The whole map chain from `first`: its maps and data sectors are claimed for `holder`. A
    // chain that runs into maps another holder followed is a cross-link there; its rest is not
    // followed again, so a crafted disk of many entries on one chain costs one walk.
    void checkChain(const std::string& path, int32_t holder, int32_t first, int64_t length) {
        // The very first map belongs to a chain already followed: this one claim records the
        // cross-link, and the length is not judged.
        if (mapFollowed_[static_cast<std::size_t>(first)]) return claim(first, holder);
        SpartaMaps maps = walkSpartaMaps(disk_, first);
        bool joined = false;
        for (std::size_t i = 0; i < maps.maps.size(); ++i) {
            const auto m = static_cast<std::size_t>(maps.maps[i]);
            claim(maps.maps[i], holder);
            if (!mapFollowed_[m]) {
                mapFollowed_[m] = true;
                continue;
            }
            // Joined another chain: its data sectors are that holder's.
            maps.maps.resize(i + 1);
            // Keeps the data slots of the maps before the joined one: with 128-byte sectors and a
            // join at the third map (i = 2), the first 124. The minimum stops resize from padding
            // a shorter list with zeros.
            maps.data.resize(std::min(maps.data.size(), i * static_cast<std::size_t>(perMap())));
            // However the shared rest ends, that was reported for the holder that followed it
            // first.
            maps.end = ChainEnd::Normal;
            joined = true;
            break;
        }
        const auto mapCount = static_cast<int32_t>(maps.maps.size());
        if (maps.end == ChainEnd::Looped)
            add({FindingKind::ChainLoop, path, "", {maps.endSector}, 0, mapCount});
        if (maps.end == ChainEnd::Broken)
            add({FindingKind::ChainLeaves, path, "", {maps.endSector}, 0, mapCount});
        int64_t mapped = 0;  // data slots up to the last one in use
        bool left = false;
        for (std::size_t i = 0; i < maps.data.size(); ++i) {
            const int32_t s = maps.data[i];
            // A zero slot is a gap that holds no sector, yet its position counts: slots 40, 0, 41
            // give a mapped length of 3.
            if (s == 0) continue;
            mapped = static_cast<int64_t>(i) + 1;
            if (onDisk(s)) {
                claim(s, holder);
            } else if (!left) {
                // One finding per chain is enough; further slots off the disk still count as
                // mapped.
                left = true;
                add({FindingKind::ChainLeaves, path, "", {s}, 0, static_cast<int32_t>(i)});
            }
        }
        if (joined) return;  // its length is judged with the chain it joined
        // Rounds up to whole sectors: 300 bytes in 128-byte sectors need 3, and 0 bytes need none.
        const int64_t needed = (length + ss_ - 1) / ss_;
        const auto clamp = [](int64_t n) {
            return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
        };
        // A looped or broken chain is short for a reason already reported, so only a normal end is
        // judged here. Too many mapped sectors are reported whatever the end.
        if (maps.end == ChainEnd::Normal && mapped < needed)
            add({FindingKind::LengthBeyondMap, path, "", {}, clamp(needed), clamp(mapped)});
        if (mapped > needed)
            add({FindingKind::MapBeyondLength, path, "", {}, clamp(needed), clamp(mapped)});
    }

    void checkBitmap() {
        // With part of the bitmap off the disk nothing is compared, and bitmapChecked is not set.
        if (bitmap_.outsideSector != 0) return;
        report_.bitmapChecked = true;
        std::map<int32_t, std::vector<int32_t>> usedButFree;
        std::vector<int32_t> lost;
        const auto last = static_cast<int32_t>(bitmap_.free.size()) - 1;
        // The last sector is never listed as lost, but it is still reported when it is in use and
        // marked free.
        for (int32_t s = 1; s <= last; ++s) {
            const bool free = bitmap_.free[static_cast<std::size_t>(s)];
            const int32_t owner = owner_[static_cast<std::size_t>(s)];
            if (free && owner != NOBODY) usedButFree[owner].push_back(s);
            if (!free && owner == NOBODY && s != last) lost.push_back(s);
        }
        // Grouped by holder, so each holder gives one finding with all its sectors, in the order
        // the holders were added.
        for (auto& [owner, sectors] : usedButFree)
            add({FindingKind::BitmapUsedFree, holders_[static_cast<std::size_t>(owner)], "",
                 std::move(sectors), 0, 0});
        if (!lost.empty()) add({FindingKind::BitmapLost, "", "", std::move(lost), 0, 0});
        // Compares the free count stored in the boot sector with the one taken from the bitmap.
        if (bitmap_.freeCount != boot_.freeSectors)
            add({FindingKind::FreeCount,
                 "boot sector",
                 "",
                 {1},
                 boot_.freeSectors,
                 bitmap_.freeCount});
    }
};

}  // namespace

CheckReport checkSpartaDisk(const AtariDisk& disk) {
    return SpartaChecker(disk).run();
}

}  // namespace korvel::disk::inline sparta

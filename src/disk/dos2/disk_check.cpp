// The disk health check: who holds which sector, how every chain ends, and the VTOC bitmap.
#include "disk/dos2/disk_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "disk/dos2/chain_map.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/vtoc_bitmap.h"
#include "disk/image/large_buffer.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr int32_t NOBODY = HOLDER_NOBODY;
constexpr int32_t BOOT_SECTORS = 3;
constexpr int32_t DIRECTORY_SECTORS = 8;  // a MyDOS subdirectory, like the root, has eight
constexpr int32_t FILE_NUMBERS = 64;      // six bits of the first link byte
constexpr int32_t VTOC1_LAST = 719;       // DOS 2.5: last sector of sector 360's bitmap

// Holders of sectors: a file entry's index, or one of these for the system areas and the
// directories (directory d is DIRECTORY_HOLDER - d).
constexpr int32_t BOOT_HOLDER = HOLDER_BOOT;
constexpr int32_t VTOC_HOLDER = HOLDER_VTOC;
constexpr int32_t DIRECTORY_HOLDER = HOLDER_DIRECTORY;
constexpr std::size_t NOT_LISTED = SIZE_MAX;

class Checker {
public:
    explicit Checker(const AtariDisk& disk, SectorHolders* holders = nullptr)
        : disk_(disk),
          holders_(holders),
          claimed_(static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)) + 1, false),
          chains_(disk),
          listBudget_(4 * (int64_t{std::max(disk.SEK_MAX, 0)} + 1)) {
        owner_.resize(claimed_.size());
        if (holders_) holders_->shared.assign(claimed_.size(), false);
    }

    CheckReport run() {
        if (disk_.SEK_MAX < ROOT_DIR_SECTOR + ROOT_DIR_SIZE - 1) {
            add({FindingKind::NoDos, "", "", {}, 0, disk_.SEK_MAX});
            return std::move(report_);
        }
        tree_ = walkDirectories(disk_);
        vtoc_ = readVtocBitmap(disk_);
        report_.vtocCode = vtoc_.dosCode;
        report_.directories = static_cast<int32_t>(tree_.dirs.size());
        claimSystemAreas();
        for (std::size_t d = 0; d < tree_.dirs.size(); ++d) claimDirectory(static_cast<int32_t>(d));
        for (std::size_t e = 0; e < tree_.entries.size(); ++e) checkEntry(static_cast<int32_t>(e));
        claimPastEnd();
        checkDepth();
        summariseSharing();
        for (Finding& f : bootSectorFindings(disk_, tree_)) add(std::move(f));
        checkBitmap();
        summariseRepeats();
        if (holders_) {
            holders_->tree = std::move(tree_);
            holders_->vtoc = std::move(vtoc_);
            holders_->claimed = std::move(claimed_);
            holders_->owner = std::move(owner_);
        }
        return std::move(report_);
    }

private:
    // Entries that ran into the chain followed before at one sector (with one link mask).
    struct Sharing {
        std::optional<std::size_t> finding;  // the first entry's CrossLink (unless not listed)
        int32_t more = 0;                    // the entries after it
    };

    const AtariDisk& disk_;
    SectorHolders* holders_;  // the table handed out at the end, when asked for
    DirectoryTree tree_;
    VtocBitmap vtoc_;
    CheckReport report_;
    // The holder of each claimed sector. Only the sectors claimed are written: on a large disk
    // the pages of the others are never touched (fresh zero room, see large_buffer.h).
    std::vector<bool> claimed_;
    ZeroedVector<int32_t> owner_;
    ChainMap chains_;
    int64_t listBudget_;  // sectors the shared-chain findings may still list
    // holders -> their CrossLink finding, or NOT_LISTED
    std::map<std::pair<int32_t, int32_t>, std::size_t> crossLinks_;
    std::map<int64_t, Sharing> sharing_;  // joined sector * 2 + (mask 255) -> entries
    std::map<FindingKind, int32_t> listed_;
    std::map<FindingKind, int32_t> unlisted_;
    std::vector<bool> tailMarked_[2];  // per link mask: shared tails marked in holders_

    bool onDisk(int64_t s) const { return s >= 1 && s <= disk_.SEK_MAX; }

    // True when one more finding of `kind` is listed; counts it as not listed otherwise.
    bool room(FindingKind kind) {
        if (listed_[kind] < MAX_LISTED_FINDINGS) {
            ++listed_[kind];
            return true;
        }
        ++unlisted_[kind];
        return false;
    }
    void add(Finding f) {
        if (room(f.kind)) report_.findings.push_back(std::move(f));
    }

    // Holders from here on are entries past an end mark (tree_.pastEnd).
    int32_t pastEndHolder() const { return static_cast<int32_t>(tree_.entries.size()); }

    std::string pastEndPath(int32_t index) const {
        const std::string dir =
            tree_.directoryPath(tree_.pastEnd[static_cast<std::size_t>(index)].directory);
        const std::string name = tree_.pastEndName(index);
        return dir.empty() ? name : dir + ">" + name;
    }

    std::string holderName(int32_t holder) const {
        if (holder >= pastEndHolder()) return pastEndPath(holder - pastEndHolder());
        if (holder >= 0) return tree_.displayPath(holder);
        if (holder == BOOT_HOLDER) return "boot sectors";
        if (holder == VTOC_HOLDER) return "VTOC";
        const std::string path = tree_.directoryPath(DIRECTORY_HOLDER - holder);
        return path.empty() ? "the root directory" : "directory " + path;
    }

    int32_t ownerOf(int32_t s) const {
        const auto i = static_cast<std::size_t>(s);
        return claimed_[i] ? owner_[i] : NOBODY;
    }

    void claim(int32_t s, int32_t holder) {
        const int32_t owner = ownerOf(s);
        if (owner == NOBODY) {
            claimed_[static_cast<std::size_t>(s)] = true;
            owner_[static_cast<std::size_t>(s)] = holder;
            return;
        }
        if (owner == holder) return;
        if (holders_) holders_->shared[static_cast<std::size_t>(s)] = true;
        auto [it, added] = crossLinks_.try_emplace({owner, holder}, NOT_LISTED);
        if (added && room(FindingKind::CrossLink)) {
            it->second = report_.findings.size();
            report_.findings.push_back(
                {FindingKind::CrossLink, holderName(holder), holderName(owner), {}, 0, 0});
        }
        if (it->second == NOT_LISTED) return;
        Finding& f = report_.findings[it->second];
        f.sectors.push_back(s);
        ++f.actual;
    }

    void claimSystemAreas() {
        for (int32_t s = 1; s <= BOOT_SECTORS; ++s) claim(s, BOOT_HOLDER);
        for (int32_t k = 0; k < vtoc_.vtocSectors; ++k) claim(VTOC_SECTOR - k, VTOC_HOLDER);
        if (vtoc_.hasVtoc2) claim(VTOC2_SECTOR, VTOC_HOLDER);
    }

    // A directory holds the sectors it was read from and the rest of its eight.
    void claimDirectory(int32_t d) {
        const DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(d)];
        if (node.end == DirectoryEnd::Budget)
            add({FindingKind::DirectoryBudget, "", "", {}, 0, DIRECTORY_SECTOR_BUDGET});
        if (node.end == DirectoryEnd::OutsideDisk && room(FindingKind::DirectoryOutside))
            report_.findings.push_back({FindingKind::DirectoryOutside,
                                        tree_.directoryPath(d),
                                        "",
                                        {node.endSector},
                                        0,
                                        0});
        if (!onDisk(node.first)) return;  // nothing of it lies on the disk
        const int32_t held = std::min(node.size, std::max(node.sectorsRead, DIRECTORY_SECTORS));
        for (int64_t s = node.first; s < int64_t{node.first} + held; ++s)
            if (onDisk(s)) claim(static_cast<int32_t>(s), DIRECTORY_HOLDER - d);
    }

    // Entries past an end mark hold what their chains reach that nobody holds: the check and
    // repair keep those sectors, and name the entries once per directory.
    void claimPastEnd() {
        std::map<int32_t, Finding> byDirectory;
        for (std::size_t i = 0; i < tree_.pastEnd.size(); ++i) {
            const RawEntry& e = tree_.pastEnd[i];
            const int32_t holder = pastEndHolder() + static_cast<int32_t>(i);
            auto [it, added] = byDirectory.try_emplace(e.directory);
            Finding& f = it->second;
            if (added)
                f = {FindingKind::PastEndMark, tree_.directoryPath(e.directory), "", {}, 0, 0};
            f.other += (f.actual == 0 ? "" : ", ") + tree_.pastEndName(static_cast<int32_t>(i));
            ++f.actual;
            if (e.isDirectory()) {
                for (int64_t s = e.start; s < int64_t{e.start} + DIRECTORY_SECTORS; ++s)
                    if (onDisk(s) && ownerOf(static_cast<int32_t>(s)) == NOBODY) {
                        claim(static_cast<int32_t>(s), holder);
                        f.sectors.push_back(static_cast<int32_t>(s));
                    }
                continue;
            }
            const uint8_t mask = e.flag == 0 ? disk_.MSK : linkMaskFor(disk_, e.flag);
            for (int32_t s = e.start; onDisk(s) && ownerOf(s) == NOBODY; s = nextOf(s, mask)) {
                claim(s, holder);
                f.sectors.push_back(s);
            }
        }
        for (auto& [d, f] : byDirectory) {
            std::sort(f.sectors.begin(), f.sectors.end());
            add(std::move(f));
        }
    }

    int32_t nextOf(int32_t s, uint8_t mask) const {
        const auto sec = disk_.sector(s);
        const std::size_t n = sec.size();
        return (sec[n - 3] & mask) * 256 + sec[n - 2];
    }

    // Subdirectories deeper than the listing's path stack reaches: the shallowest of each
    // branch (what lies below it is out of reach with it).
    void checkDepth() {
        for (const DirectoryNode& node : tree_.dirs)
            if (node.depth == MAX_DIRECTORY_DEPTH + 1)
                add({FindingKind::TooDeep,
                     tree_.displayPath(node.openedBy),
                     "",
                     {},
                     MAX_DIRECTORY_DEPTH,
                     node.depth});
    }

    void checkEntry(int32_t index) {
        const RawEntry& e = tree_.entries[static_cast<std::size_t>(index)];
        if (e.isDirectory()) {
            if (tree_.opensSharedDirectory(index) && room(FindingKind::DirectoryShared))
                report_.findings.push_back(sharedDirectoryFinding(tree_, index));
            return;
        }
        ++report_.files;
        // An entry of no sectors without a first sector holds nothing (a comment line).
        if (e.sectors == 0 && e.start == 0) return;
        if (!onDisk(e.start)) {
            if (room(FindingKind::BadStart))
                report_.findings.push_back(
                    {FindingKind::BadStart, tree_.displayPath(index), "", {e.start}, 0, 0});
            return;
        }
        checkChain(index, e);
    }

    void checkChain(int32_t index, const RawEntry& e) {
        const uint8_t mask = linkMaskFor(disk_, e.flag);
        // DOS 2 keeps the entry's slot in bits 2-7 of the first link byte; MyDOS files with
        // plain links and disks over 1040 sectors use the whole byte for the sector number.
        const bool numbered = mask != 255 && e.slot < FILE_NUMBERS;
        std::vector<int32_t> numbers;   // sectors with another file number
        int32_t found = 0;              // the first other file number
        std::vector<int32_t> overfull;  // sectors whose byte count exceeds their data area
        // Sectors are judged by the entry that follows them first.
        const ChainFollow chain = chains_.follow(e.start, mask, [&](int32_t s) {
            claim(s, index);
            auto sec = disk_.sector(s);
            const uint8_t link = sec[sec.size() - 3];
            if (sec.back() > sec.size() - 3) overfull.push_back(s);
            if (numbered && (link >> 2) != e.slot) {
                if (numbers.empty()) found = link >> 2;
                numbers.push_back(s);
            }
        });
        if (chain.joined != 0) shareChain(index, chain.joined, mask);
        const auto pathOf = [&] { return tree_.displayPath(index); };
        if (!numbers.empty() && room(FindingKind::FileNumber))
            report_.findings.push_back(
                {FindingKind::FileNumber, pathOf(), "", std::move(numbers), e.slot, found});
        if (!overfull.empty() && room(FindingKind::ByteCount))
            report_.findings.push_back(
                {FindingKind::ByteCount, pathOf(), "", std::move(overfull), 0, 0});
        const ChainTail& t = chain.tail;
        FindingKind kind = FindingKind::NoDos;
        if (t.stop == ChainStop::Leaves) kind = FindingKind::ChainLeaves;
        if (t.stop == ChainStop::Loops) kind = FindingKind::ChainLoop;
        if (t.stop == ChainStop::End && t.length < e.sectors) kind = FindingKind::ChainShort;
        if (t.stop == ChainStop::End && t.length > e.sectors) kind = FindingKind::CountDiffers;
        if (kind == FindingKind::NoDos || !room(kind)) return;
        const std::vector<int32_t> at =
            t.stop == ChainStop::End ? std::vector<int32_t>{} : std::vector{t.stopSector};
        const int32_t expected = t.stop == ChainStop::End ? e.sectors : 0;
        report_.findings.push_back({kind, pathOf(), "", at, expected, t.length});
    }

    // Entry `index` ran into the chain another entry followed, at sector `joined`: it shares
    // that chain's tail. The first entry to do so at a sector gets a finding, the rest a count.
    void shareChain(int32_t index, int32_t joined, uint8_t mask) {
        auto [it, added] = sharing_.try_emplace(int64_t{joined} * 2 + (mask == 255 ? 1 : 0));
        Sharing& s = it->second;
        if (added && holders_) markShared(joined, mask);
        if (!added) {
            if (s.finding)
                ++s.more;
            else
                ++unlisted_[FindingKind::CrossLink];
            return;
        }
        // Counted apart from the cross-links between two holders, which a chain through
        // thousands of directories could use up.
        if (listed_[FindingKind::CrossLinkMore] == MAX_LISTED_FINDINGS) {
            ++unlisted_[FindingKind::CrossLink];
            return;
        }
        ++listed_[FindingKind::CrossLinkMore];
        s.finding = report_.findings.size();
        report_.findings.push_back({FindingKind::CrossLink, tree_.displayPath(index),
                                    holderName(ownerOf(joined)), listShared(joined, mask), 0,
                                    chains_.tail(joined, mask).length});
    }

    // The table's sectors from `joined` on are held twice. A tail marked before ends the walk:
    // the rest of it was marked with it, so every sector is walked once.
    void markShared(int32_t joined, uint8_t mask) {
        std::vector<bool>& done = tailMarked_[mask == 255 ? 1 : 0];
        if (done.empty()) done.assign(claimed_.size(), false);
        for (int32_t s = joined; onDisk(s) && !done[static_cast<std::size_t>(s)];
             s = chains_.next(s, mask)) {
            done[static_cast<std::size_t>(s)] = true;
            holders_->shared[static_cast<std::size_t>(s)] = true;
        }
    }

    // The shared sectors from `joined` on, as far as the listing budget goes.
    std::vector<int32_t> listShared(int32_t joined, uint8_t mask) {
        std::vector<int32_t> sectors = chains_.sectorsFrom(joined, mask, listBudget_);
        listBudget_ -= static_cast<int64_t>(sectors.size());
        std::sort(sectors.begin(), sectors.end());
        return sectors;
    }

    void summariseSharing() {
        for (const auto& [key, s] : sharing_) {
            if (!s.finding || s.more == 0) continue;
            const Finding& first = report_.findings[*s.finding];
            report_.findings.push_back(
                {FindingKind::CrossLinkMore, "", first.other, first.sectors, first.actual, s.more});
        }
    }

    void summariseRepeats() {
        for (const auto& [kind, count] : unlisted_)
            if (count > 0)
                report_.findings.push_back(
                    {FindingKind::MoreFindings, "", std::string(findingKey(kind)), {}, 0, count});
    }

    void checkBitmap() {
        if (!vtoc_.known) return;
        report_.bitmapChecked = true;
        std::map<int32_t, std::vector<int32_t>> usedButFree;
        std::vector<int32_t> lost;
        const int32_t last = std::min(vtoc_.lastSector, disk_.SEK_MAX);
        for (int32_t s = 1; s <= last; ++s) {
            const bool free = vtoc_.free[static_cast<std::size_t>(s)];
            const int32_t owner = ownerOf(s);
            if (free && owner != NOBODY) usedButFree[owner].push_back(s);
            if (!free && owner == NOBODY && s != vtoc_.spareSector) lost.push_back(s);
        }
        for (auto& [owner, sectors] : usedButFree)
            if (room(FindingKind::UsedMarkedFree))
                report_.findings.push_back(
                    {FindingKind::UsedMarkedFree, holderName(owner), "", std::move(sectors), 0, 0});
        if (!lost.empty()) add({FindingKind::LostSectors, "", "", std::move(lost), 0, 0});
        checkFreeCounts();
    }

    void checkFreeCounts() {
        const int32_t firstLast = vtoc_.hasVtoc2 ? VTOC1_LAST : vtoc_.lastSector;
        const int32_t free1 = vtoc_.countFree(0, firstLast);
        if (free1 != vtoc_.freeCount)
            add({FindingKind::FreeCount, "VTOC", "", {VTOC_SECTOR}, vtoc_.freeCount, free1});
        if (!vtoc_.hasVtoc2) return;
        // VTOC2 counts the sectors after the spare sector 720.
        const int32_t free2 = vtoc_.countFree(vtoc_.spareSector + 1, vtoc_.lastSector);
        if (free2 != vtoc_.freeCount2)
            add({FindingKind::FreeCount, "VTOC2", "", {VTOC2_SECTOR}, vtoc_.freeCount2, free2});
    }
};

}  // namespace

CheckReport checkDisk(const AtariDisk& disk) {
    return Checker(disk).run();
}

CheckReport checkDisk(const AtariDisk& disk, SectorHolders& holders) {
    holders = SectorHolders{};
    return Checker(disk, &holders).run();
}

}  // namespace korvel::disk::inline dos2

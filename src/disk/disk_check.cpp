// The disk health check: who holds which sector, how every chain ends, and the VTOC bitmap.
#include "disk/disk_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "disk/directory_walk.h"
#include "disk/vtoc_bitmap.h"

namespace korvel::disk {

namespace {

// Examines a DOS 2 or MyDOS disk by giving sectors a holder and comparing that ownership with the
// VTOC bitmap. The tree and the bitmap are read first. System areas, directories and file chains
// then claim their sectors in one shared owner table, and broken chains and doubly held sectors
// turn into findings on the way. The bitmap comparison runs last because it needs the finished
// table.
constexpr int32_t NOBODY = -1;
constexpr int32_t BOOT_SECTORS = 3;
constexpr int32_t DIRECTORY_SECTORS = 8;  // a MyDOS subdirectory, like the root, has eight
constexpr int32_t FILE_NUMBERS = 64;      // six bits of the first link byte
constexpr int32_t VTOC1_LAST = 719;       // DOS 2.5: last sector of sector 360's bitmap

// Good for one run: run() moves the report out, and the owner and visit tables keep their marks
// afterwards. The disk is held by reference and must outlive the checker.
class Checker {
public:
    // Both tables are indexed directly by sector number, hence the extra element for the unused
    // number 0; max() keeps a negative SEK_MAX from turning into a huge size. visitedBy_ takes its
    // size from owner_, so owner_ has to stay declared before it.
    explicit Checker(const AtariDisk& disk)
        : disk_(disk),
          owner_(static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)) + 1, NOBODY),
          visitedBy_(owner_.size(), NOBODY) {}

    CheckReport run() {
        // The last root directory sector must exist, because the later steps claim the VTOC sector
        // without a range test of their own. A smaller image gets this one finding, with its
        // sector count as the found value.
        if (disk_.SEK_MAX < ROOT_DIR_SECTOR + ROOT_DIR_SIZE - 1) {
            add({FindingKind::NoDos, "", "", {}, 0, disk_.SEK_MAX});
            return std::move(report_);
        }
        tree_ = walkDirectories(disk_);
        vtoc_ = readVtocBitmap(disk_);
        report_.vtocCode = vtoc_.dosCode;
        report_.directories = static_cast<int32_t>(tree_.dirs.size());
        // The order matters: claim() leaves a sector with its first holder. A file that runs into
        // a directory is therefore reported as the file crossing the directory, not the other way
        // round.
        claimSystemAreas();
        for (std::size_t d = 0; d < tree_.dirs.size(); ++d) claimDirectory(static_cast<int32_t>(d));
        for (std::size_t e = 0; e < tree_.entries.size(); ++e) checkEntry(static_cast<int32_t>(e));
        checkBitmap();
        return std::move(report_);
    }

private:
    const AtariDisk& disk_;
    DirectoryTree tree_;
    VtocBitmap vtoc_;
    CheckReport report_;
    // Indexed by holder number. The numbers also order the bitmap findings: system areas, then
    // directories, then files.
    std::vector<std::string> holders_;
    std::vector<int32_t> owner_;      // holder of each sector
    std::vector<int32_t> visitedBy_;  // the file whose chain passed the sector last
    std::map<std::pair<int32_t, int32_t>, std::size_t> crossLinks_;  // holders -> finding

    bool onDisk(int64_t s) const { return s >= 1 && s <= disk_.SEK_MAX; }
    void add(Finding f) { report_.findings.push_back(std::move(f)); }

    int32_t addHolder(std::string name) {
        holders_.push_back(std::move(name));
        return static_cast<int32_t>(holders_.size()) - 1;
    }

    // The sector must lie in 1..SEK_MAX; callers test that first. A later claimant does not
    // replace the owner, so a third holder is again paired with the first one and not with the
    // second.
    void claim(int32_t s, int32_t holder) {
        int32_t& owner = owner_[static_cast<std::size_t>(s)];
        if (owner == NOBODY) {
            owner = holder;
            return;
        }
        if (owner == holder) return;
        // The map stores the index the new finding is about to get, so nothing may be added
        // between this line and add(). With 4 findings present, a new pair records 4, add() fills
        // findings[4], and later sectors of the same pair are appended there. Findings must not be
        // reordered or removed during a run.
        auto [it, added] = crossLinks_.try_emplace({owner, holder}, report_.findings.size());
        if (added)
            add({FindingKind::CrossLink,
                 holders_[static_cast<std::size_t>(holder)],
                 holders_[static_cast<std::size_t>(owner)],
                 {},
                 0,
                 0});
        report_.findings[it->second].sectors.push_back(s);
    }

    void claimSystemAreas() {
        const int32_t boot = addHolder("boot sectors");
        for (int32_t s = 1; s <= BOOT_SECTORS; ++s) claim(s, boot);
        const int32_t vtoc = addHolder("VTOC");
        claim(VTOC_SECTOR, vtoc);
        if (vtoc_.hasVtoc2) claim(VTOC2_SECTOR, vtoc);
    }

    // A directory holds the sectors it was read from and the rest of its eight.
    void claimDirectory(int32_t d) {
        const DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(d)];
        if (node.end == DirectoryEnd::Budget)
            add({FindingKind::DirectoryBudget, "", "", {}, 0, DIRECTORY_SECTOR_BUDGET});
        if (node.end == DirectoryEnd::OutsideDisk)
            add({FindingKind::DirectoryOutside,
                 tree_.directoryPath(d),
                 "",
                 {node.endSector},
                 0,
                 0});
        if (!onDisk(node.first)) return;  // nothing of it lies on the disk
        const std::string path = tree_.directoryPath(d);
        const int32_t holder = addHolder(path.empty() ? "the root directory" : "directory " + path);
        // A listing that ends early still holds its full eight sectors, while the directory's size
        // stays the upper limit. With size 8 and 3 sectors read this gives min(8, max(3, 8)) = 8.
        const int32_t held = std::min(node.size, std::max(node.sectorsRead, DIRECTORY_SECTORS));
        for (int64_t s = node.first; s < int64_t{node.first} + held; ++s)
            if (onDisk(s)) claim(static_cast<int32_t>(s), holder);
    }

    void checkEntry(int32_t index) {
        const RawEntry& e = tree_.entries[static_cast<std::size_t>(index)];
        if (e.isDirectory()) {
            const int32_t opens = e.opens;
            // A directory remembers the one entry that opened it. Another entry leading to the
            // same directory is reported here, and an entry with a negative `opens` led to none.
            if (opens >= 0 && tree_.dirs[static_cast<std::size_t>(opens)].openedBy != index) {
                const std::string other = tree_.directoryPath(opens);
                add({FindingKind::DirectoryShared,
                     tree_.displayPath(index),
                     other.empty() ? "the root directory" : other,
                     {e.start},
                     0,
                     0});
            }
            return;
        }
        ++report_.files;
        // An entry of no sectors without a first sector holds nothing (a comment line).
        if (e.sectors == 0 && e.start == 0) return;
        // A start of 0 with a nonzero sector count also ends here, since valid sectors begin at 1.
        if (!onDisk(e.start)) {
            add({FindingKind::BadStart, tree_.displayPath(index), "", {e.start}, 0, 0});
            return;
        }
        checkChain(index, e);
    }

    struct NumberMismatch {
        std::vector<int32_t> sectors;
        int32_t found = 0;
    };

    // Follows the links from e.start, which the caller has found to be on the disk. Sectors with a
    // wrong number or byte count are collected, so a file gets one finding per kind however many
    // sectors are affected, and the walk goes on past them.
    void checkChain(int32_t index, const RawEntry& e) {
        const std::string path = tree_.displayPath(index);
        const int32_t me = addHolder(path);
        const uint8_t mask = linkMaskFor(disk_, e.flag);
        // DOS 2 keeps the entry's slot in bits 2-7 of the first link byte; MyDOS files with
        // plain links and disks over 1040 sectors use the whole byte for the sector number.
        const bool numbered = mask != 255 && e.slot < FILE_NUMBERS;
        NumberMismatch numbers;
        std::vector<int32_t> overfull;  // sectors whose byte count exceeds their data area
        std::optional<Finding> broken;
        int32_t count = 0;
        int64_t s = e.start;
        while (true) {
            const auto at = static_cast<int32_t>(s);
            // This test has to come before the table lookups below, which index by s unchecked. A
            // link can name a sector up to 65535 when the whole byte is used.
            if (!onDisk(s) || disk_.sector(at).empty()) {
                broken = Finding{FindingKind::ChainLeaves, path, "", {at}, 0, count};
                break;
            }
            // Each file has its own holder number, so the table needs no clearing between files.
            // owner_ could not serve here: on a cross-linked sector it keeps the earlier holder,
            // and a loop through such sectors would not be noticed.
            if (visitedBy_[static_cast<std::size_t>(s)] == me) {
                broken = Finding{FindingKind::ChainLoop, path, "", {at}, 0, count};
                break;
            }
            visitedBy_[static_cast<std::size_t>(s)] = me;
            claim(at, me);
            ++count;
            auto sec = disk_.sector(at);
            // The last three bytes are link, low sector byte and byte count. In a 128-byte sector
            // they sit at 125 to 127, so a count of 126 is already too large. With mask 3, a link
            // of 0x16 means file number 5 and high part 2; a low byte of 10 then leads to sector 2
            // * 256 + 10 = 522.
            const uint8_t link = sec[sec.size() - 3];
            if (sec.back() > sec.size() - 3) overfull.push_back(at);
            if (numbered && (link >> 2) != e.slot) {
                if (numbers.sectors.empty()) numbers.found = link >> 2;
                numbers.sectors.push_back(at);
            }
            s = (link & mask) * 256 + sec[sec.size() - 2];
            if (s == 0) break;
        }
        if (!numbers.sectors.empty())
            add({FindingKind::FileNumber, path, "", numbers.sectors, e.slot, numbers.found});
        if (!overfull.empty()) add({FindingKind::ByteCount, path, "", overfull, 0, 0});
        // A broken chain suppresses the length findings, as its count covers just the sectors
        // reached before the break.
        if (broken)
            add(std::move(*broken));
        else if (count < e.sectors)
            add({FindingKind::ChainShort, path, "", {}, e.sectors, count});
        else if (count > e.sectors)
            add({FindingKind::CountDiffers, path, "", {}, e.sectors, count});
    }

    void checkBitmap() {
        if (!vtoc_.known) return;
        report_.bitmapChecked = true;
        std::map<int32_t, std::vector<int32_t>> usedButFree;
        std::vector<int32_t> lost;
        // Bitmap and image may differ in length; sectors beyond the shorter one are not judged.
        const int32_t last = std::min(vtoc_.lastSector, disk_.SEK_MAX);
        for (int32_t s = 1; s <= last; ++s) {
            const bool free = vtoc_.free[static_cast<std::size_t>(s)];
            const int32_t owner = owner_[static_cast<std::size_t>(s)];
            if (free && owner != NOBODY) usedButFree[owner].push_back(s);
            // The spare sector is marked used without having a holder, so it must not count as
            // lost.
            if (!free && owner == NOBODY && s != vtoc_.spareSector) lost.push_back(s);
        }
        for (auto& [owner, sectors] : usedButFree)
            add({FindingKind::UsedMarkedFree, holders_[static_cast<std::size_t>(owner)], "",
                 std::move(sectors), 0, 0});
        if (!lost.empty()) add({FindingKind::LostSectors, "", "", std::move(lost), 0, 0});
        checkFreeCounts();
    }

    void checkFreeCounts() {
        const int32_t firstLast = vtoc_.hasVtoc2 ? VTOC1_LAST : vtoc_.lastSector;
        // With a second VTOC, sector 360's count covers its own bitmap up to 719, so the range is
        // cut there before comparing. The finding carries the recorded count first and the counted
        // one second.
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

}  // namespace korvel::disk

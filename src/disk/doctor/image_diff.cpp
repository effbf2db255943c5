// Comparing two images sector by sector, then the files the differing sectors can touch.
#include "disk/doctor/image_diff.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "disk/disk_reader.h"
#include "disk/dos2/disk_check.h"

namespace korvel::disk::inline doctor {

namespace {

// Compares two disk images sector by sector and then reports the files whose contents or entries
// differ. The list of differing sectors comes first, and on a DOS 2 disk A the holder table turns
// it into a set of touched files, so that unaffected ones need not be read. If the directories are
// unchanged too, A's tree serves for both disks; otherwise both trees are walked and their entries
// paired by path. File reads on either route draw on one shared byte budget.
constexpr uint8_t LOCKED_BIT = 0x20;  // DOS 2 flag byte
// Double-density boot sectors are 128 bytes on the disk, whatever a container pads them to.
constexpr int32_t BOOT_SECTORS = 3;
constexpr std::size_t BOOT_BYTES = 128;
// Limits the reading when damaged entries lead many files over the same sectors.
constexpr int64_t READ_BUDGET_FACTOR = 4;

// The cut applies when both disks are double density, so a boot sector padded to 256 bytes equals
// the same one stored as 128. Other sectors must also agree in length.
bool sectorsEqual(const AtariDisk& a, const AtariDisk& b, int32_t s) {
    auto sa = a.sector(s);
    auto sb = b.sector(s);
    if (s <= BOOT_SECTORS && a.DD && b.DD) {
        sa = sa.first(std::min(sa.size(), BOOT_BYTES));
        sb = sb.first(std::min(sb.size(), BOOT_BYTES));
    }
    return sa.size() == sb.size() && std::memcmp(sa.data(), sb.data(), sa.size()) == 0;
}

class Differ {
public:
    Differ(const AtariDisk& a, const AtariDisk& b)
        : a_(a), b_(b), readerA_(readerFor(a)), readerB_(readerFor(b)) {
        // Two disks of 720 sectors with 128 bytes allow 4 * (92160 + 92160) = 737280 bytes. The
        // 64-bit factors keep the products from overflowing.
        budget_ =
            READ_BUDGET_FACTOR * (int64_t{a.SEK_MAX} * a.SEK_LN + int64_t{b.SEK_MAX} * b.SEK_LN);
    }

    ImageDiff run() {
        out_.sectorsA = a_.SEK_MAX;
        out_.sectorsB = b_.SEK_MAX;
        compareSectors();
        if (out_.same()) return std::move(out_);
        if (a_.SPARTA) {
            // A SpartaDOS disk gets no holder table here, so a differing sector cannot be traced
            // to a file and the files have to be read.
            treeA_ = readerA_->walk();
            everyFile_ = true;
        } else {
            checkDisk(a_, holders_);
            // treeA_ takes over the tree the holder numbers refer to, so those numbers are indices
            // into treeA_.entries. markTouched() depends on this and has to follow.
            treeA_ = std::move(holders_.tree);
            markTouched();
            if (!b_.SPARTA && directoriesUnchanged()) {
                compareInPlace();
                return std::move(out_);
            }
        }
        treeB_ = readerB_->walk();
        compareTrees();
        return std::move(out_);
    }

private:
    const AtariDisk& a_;
    const AtariDisk& b_;
    std::unique_ptr<DiskReader> readerA_, readerB_;
    ImageDiff out_;
    DirectoryTree treeA_, treeB_;
    SectorHolders holders_;
    std::vector<bool> touched_;  // A's entries that hold a differing sector
    bool everyFile_ = false;     // no holder table, or a differing sector that two files share
    int64_t budget_ = 0;

    // The list comes out in ascending order. Sectors that just one disk has count as different:
    // with 720 and 1040 sectors, 721 to 1040 are added.
    void compareSectors() {
        const int32_t common = std::min(a_.SEK_MAX, b_.SEK_MAX);
        for (int32_t s = 1; s <= common; ++s)
            if (!sectorsEqual(a_, b_, s)) out_.sectors.push_back(s);
        for (int32_t s = common + 1; s <= std::max(a_.SEK_MAX, b_.SEK_MAX); ++s)
            out_.sectors.push_back(s);
    }

    void markTouched() {
        touched_.assign(treeA_.entries.size(), false);
        for (const int32_t s : out_.sectors) {
            // holderOf names a single holder, so the other file on a shared sector would be
            // missed. One such sector therefore switches the shortcut off for the whole
            // comparison.
            if (holders_.isShared(s)) everyFile_ = true;
            const int32_t h = holders_.holderOf(s);
            if (h >= 0) touched_[static_cast<std::size_t>(h)] = true;
        }
    }

    // True when no sector A's directory walk read differs: B's walk then reads the same tree.
    bool directoriesUnchanged() const {
        // Equal sizes also keep the sector numbers below within `differs`. A different link mask
        // would let the same directory bytes lead to other chains.
        if (a_.SEK_MAX != b_.SEK_MAX || a_.MSK != b_.MSK) return false;
        std::vector<bool> differs(static_cast<std::size_t>(a_.SEK_MAX) + 1, false);
        for (const int32_t s : out_.sectors) differs[static_cast<std::size_t>(s)] = true;
        for (const DirectoryNode& node : treeA_.dirs)
            for (int64_t s = node.first; s < int64_t{node.first} + node.sectorsRead; ++s)
                if (s >= 1 && s <= a_.SEK_MAX && differs[static_cast<std::size_t>(s)]) return false;
        return true;
    }

    // The same tree in both: entry by entry, paths only for the files that changed.
    void compareInPlace() {
        for (std::size_t e = 0; e < treeA_.entries.size(); ++e) {
            const RawEntry& entry = treeA_.entries[e];
            if (entry.isDirectory() || (!everyFile_ && !touched_[e])) continue;
            FileChange c;
            c.lockedA = c.lockedB = locked(a_, entry);
            c.sectorsA = c.sectorsB = entry.sectors;
            // The entry stands for both sides, because its directory bytes are equal on both
            // disks. Lock state and sector count cannot differ, which leaves the contents as the
            // one thing to compare.
            compareContents(entry, entry, static_cast<int32_t>(e), c);
            if (!c.contentsDiffer) continue;
            c.path = treeA_.displayPath(static_cast<int32_t>(e));
            out_.files.push_back(std::move(c));
        }
    }

    void compareTrees() {
        // A damaged or odd directory can list a path twice, so each path keeps its entries in
        // directory order and they are paired one to one. Two entries of one name in A against one
        // in B give a pair and an OnlyInA.
        std::unordered_map<std::string, std::vector<int32_t>> inB;
        for (std::size_t e = 0; e < treeB_.entries.size(); ++e)
            inB[treeB_.displayPath(static_cast<int32_t>(e))].push_back(static_cast<int32_t>(e));
        std::vector<bool> paired(treeB_.entries.size(), false);
        for (std::size_t e = 0; e < treeA_.entries.size(); ++e) {
            const auto ea = static_cast<int32_t>(e);
            const std::string path = treeA_.displayPath(ea);
            auto it = inB.find(path);
            int32_t eb = -1;
            if (it != inB.end()) {
                for (const int32_t c : it->second)
                    if (!paired[static_cast<std::size_t>(c)]) {
                        eb = c;
                        break;
                    }
            }
            if (eb < 0) {
                only(FileChange::Kind::OnlyInA, path, treeA_.entries[e]);
                continue;
            }
            paired[static_cast<std::size_t>(eb)] = true;
            compareEntries(ea, eb, path);
        }
        for (std::size_t e = 0; e < treeB_.entries.size(); ++e)
            if (!paired[e])
                only(FileChange::Kind::OnlyInB, treeB_.displayPath(static_cast<int32_t>(e)),
                     treeB_.entries[e]);
    }

    void only(FileChange::Kind kind, const std::string& path, const RawEntry& e) {
        FileChange c;
        c.kind = kind;
        c.path = path;
        c.directory = e.isDirectory();
        (kind == FileChange::Kind::OnlyInA ? c.sectorsA : c.sectorsB) = e.sectors;
        out_.files.push_back(std::move(c));
    }

    bool locked(const AtariDisk& disk, const RawEntry& e) const {
        return !disk.SPARTA && (e.flag & LOCKED_BIT) != 0;
    }

    void compareEntries(int32_t ea, int32_t eb, const std::string& path) {
        const RawEntry& a = treeA_.entries[static_cast<std::size_t>(ea)];
        const RawEntry& b = treeB_.entries[static_cast<std::size_t>(eb)];
        // A file and a directory of the same name have no contents to compare, so the change is
        // shown as one removed and one added.
        if (a.isDirectory() != b.isDirectory()) {
            only(FileChange::Kind::OnlyInA, path, a);
            only(FileChange::Kind::OnlyInB, path, b);
            return;
        }
        FileChange c;
        c.path = path;
        c.directory = a.isDirectory();
        c.lockedA = locked(a_, a);
        c.lockedB = locked(b_, b);
        c.sectorsA = a.sectors;
        c.sectorsB = b.sectors;
        if (!a.isDirectory()) compareContents(a, b, ea, c);
        if (c.contentsDiffer || c.lockedA != c.lockedB || c.sectorsA != c.sectorsB)
            out_.files.push_back(std::move(c));
    }

    // Only where the bytes can differ: the same entry over unchanged sectors reads the same.
    void compareContents(const RawEntry& a, const RawEntry& b, int32_t ea, FileChange& c) {
        const bool sameEntry = a.start == b.start && a.flag == b.flag && a.sectors == b.sectors &&
                               a.bytes == b.bytes && a_.MSK == b_.MSK;
        // everyFile_ has to be tested before touched_, which stays empty when A is a SpartaDOS
        // disk.
        if (sameEntry && !everyFile_ && !touched_[static_cast<std::size_t>(ea)]) return;
        // Once the budget is used up, the file is listed as different with `compared` false, so a
        // caller can tell an assumption from a finding. The test comes before the reads, so the
        // last comparison may overdraw the budget.
        if (budget_ <= 0) {
            c.contentsDiffer = true;
            c.compared = false;
            return;
        }
        const FileContent ca = readerA_->read(a);
        const FileContent cb = readerB_->read(b);
        budget_ -= static_cast<int64_t>(ca.bytes.size() + cb.bytes.size());
        c.bytesA = static_cast<int64_t>(ca.bytes.size());
        c.bytesB = static_cast<int64_t>(cb.bytes.size());
        // Stops at the end of the shorter file. If 500 bytes equal the start of 625, the first
        // difference is at offset 500; reaching both ends together means equal contents.
        const auto [pa, pb] =
            std::mismatch(ca.bytes.begin(), ca.bytes.end(), cb.bytes.begin(), cb.bytes.end());
        if (pa == ca.bytes.end() && pb == cb.bytes.end()) return;
        c.contentsDiffer = true;
        c.firstDifference = pa - ca.bytes.begin();
    }
};

}  // namespace

ImageDiff diffDisks(const AtariDisk& a, const AtariDisk& b) {
    return Differ(a, b).run();
}

}  // namespace korvel::disk::inline doctor

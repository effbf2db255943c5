// The raw walk over every directory of a disk, and the whole-file reader on top of it.
#include "disk/dos2/directory_walk.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "common/charsets.h"
#include "disk/disk_internal.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr std::size_t ENTRY = 16;
constexpr std::size_t HALF = 128;  // 8 entries
// Paths of deeper entries (only a damaged disk nests this far) show their last levels.
constexpr std::size_t MAX_SHOWN_LEVELS = 32;

bool listedFlag(uint8_t flag) {
    return isFileFlag(flag) || flag == DIRECTORY_FLAG;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Walker {
public:
    explicit Walker(const AtariDisk& disk)
        : disk_(disk), dirSector_(static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)) + 1, false) {}

    DirectoryTree run() {
        DirectoryNode root;
        root.first = ROOT_DIR_SECTOR;
        root.size = ROOT_DIR_SIZE;
        tree_.dirs.push_back(root);
        byFirst_[ROOT_DIR_SECTOR] = 0;
        for (std::size_t d = 0; d < tree_.dirs.size(); ++d) readDirectory(static_cast<int32_t>(d));
        return std::move(tree_);
    }

private:
    const AtariDisk& disk_;
    DirectoryTree tree_;
    std::vector<bool> dirSector_;  // sectors already read as directory sectors
    std::unordered_map<int32_t, int32_t> byFirst_;
    int32_t budget_ = DIRECTORY_SECTOR_BUDGET;

    void readDirectory(int32_t d) {
        tree_.dirs[static_cast<std::size_t>(d)].firstEntry =
            static_cast<int32_t>(tree_.entries.size());
        const int32_t first = tree_.dirs[static_cast<std::size_t>(d)].first;
        const int32_t size = tree_.dirs[static_cast<std::size_t>(d)].size;
        int32_t slot = 0;
        for (int32_t i = 0; i < size; ++i) {
            const int64_t s = int64_t{first} + i;
            const DirectoryEnd end = claim(s);
            if (end != DirectoryEnd::Normal) {
                finish(d, end, static_cast<int32_t>(std::min<int64_t>(s, INT32_MAX)));
                return;
            }
            auto sec = disk_.sector(static_cast<int32_t>(s));
            ++tree_.dirs[static_cast<std::size_t>(d)].sectorsRead;
            if (!scanHalf(d, sec.first(HALF), static_cast<int32_t>(s), slot)) break;
            // DOS 2.0D and MyDOS use only the first half of a 256-byte directory sector; a
            // second half is read when it holds entries.
            if (sec.size() > HALF && sec[HALF] != 0 &&
                !scanHalf(d, sec.subspan(HALF, HALF), static_cast<int32_t>(s), slot))
                break;
        }
        finish(d, DirectoryEnd::Normal, 0);
    }

    // Takes sector `s` for a directory, or says why it cannot be read.
    DirectoryEnd claim(int64_t s) {
        if (s < 1 || s > disk_.SEK_MAX || disk_.sector(static_cast<int32_t>(s)).empty())
            return DirectoryEnd::OutsideDisk;
        if (dirSector_[static_cast<std::size_t>(s)]) return DirectoryEnd::SharedSectors;
        if (budget_ == 0) return DirectoryEnd::Budget;
        --budget_;
        dirSector_[static_cast<std::size_t>(s)] = true;
        return DirectoryEnd::Normal;
    }

    void finish(int32_t d, DirectoryEnd end, int32_t sector) {
        DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(d)];
        node.entryCount = static_cast<int32_t>(tree_.entries.size()) - node.firstEntry;
        node.end = end;
        node.endSector = sector;
    }

    // Reads 8 entries; false at a zero flag (the end of the directory).
    bool scanHalf(int32_t d, std::span<const uint8_t> half, int32_t sector, int32_t& slot) {
        for (std::size_t e = 0; e < HALF / ENTRY; ++e, ++slot) {
            auto raw = half.subspan(e * ENTRY, ENTRY);
            if (raw[0] == 0) return false;
            if (!listedFlag(raw[0])) continue;
            RawEntry entry;
            entry.directory = d;
            entry.slot = slot;
            entry.entrySector = sector;
            entry.flag = raw[0];
            entry.sectors = static_cast<uint16_t>(raw[1] + 256 * raw[2]);
            entry.start = static_cast<uint16_t>(raw[3] + 256 * raw[4]);
            std::copy_n(raw.begin() + 5, 11, entry.name.begin());
            entry.type = raw[0] == DIRECTORY_FLAG ? EntryType::Directory : EntryType::File;
            tree_.entries.push_back(entry);
            if (entry.isDirectory()) openSubdirectory(d);
        }
        return true;
    }

    void openSubdirectory(int32_t parent) {
        const auto index = static_cast<int32_t>(tree_.entries.size()) - 1;
        RawEntry& entry = tree_.entries.back();
        const bool onDisk = entry.start >= 1 && entry.start <= disk_.SEK_MAX;
        auto known = byFirst_.find(entry.start);
        if (onDisk && known != byFirst_.end()) {
            entry.opens = known->second;  // a directory walked already (a loop on a damaged disk)
            return;
        }
        DirectoryNode node;
        node.first = entry.start;
        node.size = entry.sectors;
        node.openedBy = index;
        node.depth = tree_.dirs[static_cast<std::size_t>(parent)].depth + 1;
        entry.opens = static_cast<int32_t>(tree_.dirs.size());
        if (onDisk) byFirst_[entry.start] = entry.opens;
        tree_.dirs.push_back(node);
    }
};

}  // namespace

std::string DirectoryTree::displayName(int32_t entry) const {
    const RawEntry& e = entries[static_cast<std::size_t>(entry)];
    const std::string shown =
        common::KONVTEXT(std::string_view(reinterpret_cast<const char*>(e.name.data()), 11));
    std::string name = trimRight(shown.substr(0, 8));
    const std::string ext = trimRight(shown.substr(8, 3));
    if (!ext.empty()) name += "." + ext;
    return name.empty() ? "?" : name;
}

std::string DirectoryTree::displayPath(int32_t entry) const {
    std::vector<int32_t> chain;  // the entry, then the entries that open its directories
    for (int32_t e = entry; e >= 0 && chain.size() <= MAX_SHOWN_LEVELS;
         e = dirs[static_cast<std::size_t>(entries[static_cast<std::size_t>(e)].directory)]
                 .openedBy)
        chain.push_back(e);
    std::string path = chain.size() > MAX_SHOWN_LEVELS ? "..." : "";
    for (std::size_t i = std::min(chain.size(), MAX_SHOWN_LEVELS); i-- > 0;) {
        if (!path.empty()) path += '>';
        path += displayName(chain[i]);
    }
    return path;
}

std::string DirectoryTree::directoryPath(int32_t dir) const {
    const int32_t opener = dirs[static_cast<std::size_t>(dir)].openedBy;
    return opener < 0 ? std::string() : displayPath(opener);
}

bool DirectoryTree::opensSharedDirectory(int32_t entry) const {
    const RawEntry& e = entries[static_cast<std::size_t>(entry)];
    return e.isDirectory() && e.opens >= 0 &&
           dirs[static_cast<std::size_t>(e.opens)].openedBy != entry;
}

DirectoryTree walkDirectories(const AtariDisk& disk) {
    return Walker(disk).run();
}

uint8_t linkMaskFor(const AtariDisk& disk, uint8_t flag) {
    if (disk.MSK == 255 || (isFileFlag(flag) && (flag & PLAIN_LINKS_BIT))) return 255;
    return disk.MSK;
}

FileContent readEntry(const AtariDisk& disk, const RawEntry& entry) {
    FileContent content;
    if (isEmptyFile(disk, entry.start, linkMaskFor(disk, entry.flag))) return content;
    ChainWalk walk(disk, entry.start, linkMaskFor(disk, entry.flag), true);
    while (walk.ok()) {
        const auto run = walk.nextRun();
        content.bytes.insert(content.bytes.end(), run.begin(), run.end());
    }
    switch (walk.end()) {
        case ChainWalk::End::BadStart:
            content.end = ChainEnd::BadStart;
            break;
        case ChainWalk::End::Looped:
            content.end = ChainEnd::Looped;
            break;
        case ChainWalk::End::Broken:
            content.end = ChainEnd::Broken;
            break;
        default:
            content.end = ChainEnd::Normal;
    }
    return content;
}

}  // namespace korvel::disk::inline dos2

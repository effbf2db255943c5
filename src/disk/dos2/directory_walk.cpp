// The raw walk over every directory of a disk, and the whole-file reader on top of it.
#include "disk/dos2/directory_walk.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "common/charsets.h"
#include "disk/disk_internal.h"
#include "disk/host/host_names.h"

namespace korvel::disk::inline dos2 {

namespace {

// Lists the entries of every directory reachable from the root, and reads a file's bytes along its
// sector chain. The walk is breadth-first: each newly found directory is appended to the list
// being worked through, and is read after those before it. Sectors already read as directory and a
// budget for the whole disk keep loops on damaged disks finite. The tree's functions then make
// names and paths by going from an entry back through the entries that opened its directories.
// readEntry() needs just the disk and one entry.
constexpr std::size_t ENTRY = 16;
constexpr std::size_t HALF = 128;  // 8 entries
constexpr int32_t SLOTS_PER_SECTOR = 8;
constexpr int32_t DOS_DIRECTORY_SECTORS = 8;  // the root and every MyDOS subdirectory
constexpr uint8_t DELETED_FLAG = 0x80;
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

    // Good for one call, as the finished tree is moved out.
    DirectoryTree run() {
        DirectoryNode root;
        root.first = ROOT_DIR_SECTOR;
        root.size = ROOT_DIR_SIZE;
        tree_.dirs.push_back(root);
        // Registered up front, so an entry that points back at the root links to it and does not
        // open it again.
        byFirst_[ROOT_DIR_SECTOR] = 0;
        // The size is asked anew each round because readDirectory() can append directories; the
        // loop ends when none is left unread.
        for (std::size_t d = 0; d < tree_.dirs.size(); ++d) readDirectory(static_cast<int32_t>(d));
        return std::move(tree_);
    }

private:
    const AtariDisk& disk_;
    DirectoryTree tree_;
    std::vector<bool> dirSector_;  // sectors already read as directory sectors
    // First sector -> index in tree_.dirs, for directories that start on the disk.
    std::unordered_map<int32_t, int32_t> byFirst_;
    // Directory sectors that may still be read, shared by all directories.
    int32_t budget_ = DIRECTORY_SECTOR_BUDGET;

    void readDirectory(int32_t d) {
        tree_.dirs[static_cast<std::size_t>(d)].firstEntry =
            static_cast<int32_t>(tree_.entries.size());
        // Copies, not a reference to the node: a subdirectory found below grows tree_.dirs, which
        // can move its elements.
        const int32_t first = tree_.dirs[static_cast<std::size_t>(d)].first;
        const int32_t size = tree_.dirs[static_cast<std::size_t>(d)].size;
        int32_t slot = 0;
        for (int32_t i = 0; i < size; ++i) {
            const int64_t s = int64_t{first} + i;
            const DirectoryEnd end = claim(s);
            // Entries read before the refused sector are kept; the node records the reason and
            // that sector.
            if (end != DirectoryEnd::Normal) {
                finish(d, end, static_cast<int32_t>(std::min<int64_t>(s, INT32_MAX)));
                return;
            }
            auto sec = disk_.sector(static_cast<int32_t>(s));
            ++tree_.dirs[static_cast<std::size_t>(d)].sectorsRead;
            // `slot` is passed by reference and runs on through the halves and sectors, so it
            // numbers the entry within the directory.
            if (!scanHalf(d, sec.first(HALF), static_cast<int32_t>(s), slot)) {
                scanPastEnd(d, i, sec.first(HALF));
                break;
            }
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
        // Must come first: it makes the index into dirSector_ below valid.
        if (s < 1 || s > disk_.SEK_MAX || disk_.sector(static_cast<int32_t>(s)).empty())
            return DirectoryEnd::OutsideDisk;
        if (dirSector_[static_cast<std::size_t>(s)]) return DirectoryEnd::SharedSectors;
        if (budget_ == 0) return DirectoryEnd::Budget;
        // Charged only for a sector that is really taken; refused ones cost nothing.
        --budget_;
        dirSector_[static_cast<std::size_t>(s)] = true;
        return DirectoryEnd::Normal;
    }

    void finish(int32_t d, DirectoryEnd end, int32_t sector) {
        DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(d)];
        // The growth since readDirectory() began: 10 entries before and 17 now give 7. This holds
        // because one directory is read to its end before the next starts.
        node.entryCount = static_cast<int32_t>(tree_.entries.size()) - node.firstEntry;
        node.end = end;
        node.endSector = sector;
    }

    // The slots from the end mark in the first half of the directory's sector `i` (the one
    // just read, `half`) to the end of its eight sectors, as far as they are this directory's.
    void scanPastEnd(int32_t d, int32_t i, std::span<const uint8_t> half) {
        // A reference can be held here, since this method adds to pastEnd and not to dirs.
        const DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(d)];
        // The search has no bound of its own: it relies on scanHalf() having met a zero flag in
        // this same half.
        int32_t endSlot = 0;
        while (half[static_cast<std::size_t>(endSlot) * ENTRY] != 0) ++endSlot;
        // With the end mark at slot 3 of sector 2 and a size of 8, the slots tried are 2 * 8 + 3 =
        // 19 up to 63; slot 24 is the first one in sector 3.
        const int32_t sectors = std::min(node.size, DOS_DIRECTORY_SECTORS);
        for (int32_t slot = i * SLOTS_PER_SECTOR + endSlot; slot < sectors * SLOTS_PER_SECTOR;
             ++slot) {
            const int32_t s = node.first + slot / SLOTS_PER_SECTOR;
            const bool own = slot / SLOTS_PER_SECTOR == i;
            // The directory's own sector is already marked as read, hence the exception. Sectors
            // looked at here are not claimed, so a directory read later can still take them.
            if (s > disk_.SEK_MAX || (!own && dirSector_[static_cast<std::size_t>(s)])) return;
            const auto sec = disk_.sector(s);
            if (sec.size() < HALF) return;
            const auto raw =
                sec.subspan(static_cast<std::size_t>(slot % SLOTS_PER_SECTOR) * ENTRY, ENTRY);
            if (!pastEndEntry(raw, disk_.SEK_MAX)) continue;
            RawEntry entry = rawEntry(d, slot, s, raw);
            // A directory found past the end is listed but not walked, so it opens nothing.
            entry.opens = -1;
            tree_.pastEnd.push_back(entry);
        }
    }

    static RawEntry rawEntry(int32_t d, int32_t slot, int32_t sector,
                             std::span<const uint8_t> raw) {
        RawEntry entry;
        entry.directory = d;
        entry.slot = slot;
        entry.entrySector = sector;
        entry.flag = raw[0];
        // Low byte first: bytes 16 and 2 make 16 + 512 = 528.
        entry.sectors = static_cast<uint16_t>(raw[1] + 256 * raw[2]);
        entry.start = static_cast<uint16_t>(raw[3] + 256 * raw[4]);
        std::copy_n(raw.begin() + 5, 11, entry.name.begin());
        // Whatever is not the directory flag counts as a file, also the zero flag that
        // scanPastEnd() can pass.
        entry.type = raw[0] == DIRECTORY_FLAG ? EntryType::Directory : EntryType::File;
        return entry;
    }

    // Reads 8 entries; false at a zero flag (the end of the directory).
    bool scanHalf(int32_t d, std::span<const uint8_t> half, int32_t sector, int32_t& slot) {
        for (std::size_t e = 0; e < HALF / ENTRY; ++e, ++slot) {
            auto raw = half.subspan(e * ENTRY, ENTRY);
            if (raw[0] == 0) return false;
            // Skipped slots still advance `slot`, so the numbers stay true positions in the
            // directory.
            if (!listedFlag(raw[0])) continue;
            tree_.entries.push_back(rawEntry(d, slot, sector, raw));
            // Has to follow the push at once, as openSubdirectory() works on the last entry.
            if (tree_.entries.back().isDirectory()) openSubdirectory(d);
        }
        return true;
    }

    // Links the entry just added to its directory, making a new node unless one with the same
    // first sector is known. A start outside the disk gets a node of its own but is not
    // registered, so two such entries never share one.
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
        // Taken before the push below, so it is the index the new node gets.
        entry.opens = static_cast<int32_t>(tree_.dirs.size());
        if (onDisk) byFirst_[entry.start] = entry.opens;
        tree_.dirs.push_back(node);
    }
};

}  // namespace

namespace {

// Drops the padding of the 8-character name and the 3-character extension, so "DOS     SYS"
// becomes "DOS.SYS". A name blank in both parts gives "?", so that a path never has an empty
// level.
std::string listedName(const RawEntry& e) {
    const std::string shown =
        common::KONVTEXT(std::string_view(reinterpret_cast<const char*>(e.name.data()), 11));
    std::string name = trimRight(shown.substr(0, 8));
    const std::string ext = trimRight(shown.substr(8, 3));
    if (!ext.empty()) name += "." + ext;
    return name.empty() ? "?" : name;
}

}  // namespace

std::string DirectoryTree::displayName(int32_t entry) const {
    return listedName(entries[static_cast<std::size_t>(entry)]);
}

std::string DirectoryTree::pastEndName(int32_t index) const {
    return listedName(pastEnd[static_cast<std::size_t>(index)]);
}

std::string DirectoryTree::displayPath(int32_t entry) const {
    std::vector<int32_t> chain;  // the entry, then the entries that open its directories
    // Goes from the entry up to the root, whose opener is negative. It collects up to 33 entries;
    // the last is not shown, it only tells that levels were left out.
    for (int32_t e = entry; e >= 0 && chain.size() <= MAX_SHOWN_LEVELS;
         e = dirs[static_cast<std::size_t>(entries[static_cast<std::size_t>(e)].directory)]
                 .openedBy)
        chain.push_back(e);
    std::string path = chain.size() > MAX_SHOWN_LEVELS ? "..." : "";
    // Backwards, because the chain starts at the deepest level: an entry A in directory GAMES is
    // collected as A, GAMES and shown as GAMES>A.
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

// A directory keeps the entry that opened it first, so any later entry leading to it, or one
// leading back to the root, gives true.
bool DirectoryTree::opensSharedDirectory(int32_t entry) const {
    const RawEntry& e = entries[static_cast<std::size_t>(entry)];
    return e.isDirectory() && e.opens >= 0 &&
           dirs[static_cast<std::size_t>(e.opens)].openedBy != entry;
}

bool pastEndEntry(std::span<const uint8_t> slot, int32_t lastSector) {
    const uint8_t flag = slot[0];
    const int32_t start = slot[3] + 256 * slot[4];
    // A start of 0 is refused here, which also drops slots that are all zero.
    if (start < 1 || start > lastSector || flag == DELETED_FLAG) return false;
    if (listedFlag(flag)) return true;
    std::array<uint8_t, 11> name{};
    std::copy_n(slot.begin() + 5, name.size(), name.begin());
    // With a zero flag the name is the remaining evidence of an entry, so it must be a proper DOS
    // name; a listed flag is accepted without that test.
    return flag == 0 && isDosName(name);
}

DirectoryTree walkDirectories(const AtariDisk& disk) {
    return Walker(disk).run();
}

uint8_t linkMaskFor(const AtariDisk& disk, uint8_t flag) {
    // With 255 the whole high byte of a link counts, with 3 sectors go up to 1023. The bit is
    // looked at only in file flags: 0x46 has it and gives 255, 0x42 follows the disk.
    if (disk.MSK == 255 || (isFileFlag(flag) && (flag & PLAIN_LINKS_BIT))) return 255;
    return disk.MSK;
}

FileContent readEntry(const AtariDisk& disk, const RawEntry& entry) {
    FileContent content;
    // Settled before the walk, so an empty file gives no bytes and keeps the default end.
    if (isEmptyFile(disk, entry.start, linkMaskFor(disk, entry.flag))) return content;
    ChainWalk walk(disk, entry.start, linkMaskFor(disk, entry.flag), true);
    // Bytes gathered before a chain fails are kept, so broken or looped content holds what could
    // be read up to there.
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
        // Any end not named above counts as normal.
        default:
            content.end = ChainEnd::Normal;
    }
    return content;
}

}  // namespace korvel::disk::inline dos2

// Reading SpartaDOS disks: the boot sector, map chains, files, the directory tree, the bitmap.
#include "disk/sparta/sparta_fs.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace korvel::disk::inline sparta {

namespace {

// Turns the raw sectors of a disk image into boot fields, file contents, a directory tree and
// free-sector flags. Walking a map chain is the shared core: file reading and the directory walk
// both get their list of data sectors from it and then fetch those sectors themselves. Damage is
// returned as an end code beside whatever was gathered up to that point. The directory walk also
// keeps state across directories (claimed sectors, known first maps, a sector budget), while the
// other readers work from their arguments alone.
constexpr std::size_t BOOT_MAIN_MAP = 9;
constexpr std::size_t BOOT_TOTAL = 11;
constexpr std::size_t BOOT_FREE = 13;
constexpr std::size_t BOOT_BITMAP_COUNT = 15;
constexpr std::size_t BOOT_FIRST_BITMAP = 16;
constexpr std::size_t BOOT_VOLUME = 22;
constexpr std::size_t VOLUME_LENGTH = 8;
constexpr std::size_t BOOT_SECTOR_SIZE = 31;
constexpr std::size_t BOOT_VERSION = 32;
constexpr std::size_t BOOT_SEQUENCE = 38;
constexpr std::size_t BOOT_RANDOM = 39;
constexpr std::size_t MAP_HEADER = 4;  // next map, previous map
// Chains longer than this are checked for loops through a hash set instead of a linear search.
constexpr std::size_t SHORT_CHAIN = 32;

// Low byte first, so the bytes 0x69 0x01 give 105 + 256 = 361. The caller must make sure that `at
// + 1` lies inside the span.
int32_t word(std::span<const uint8_t> b, std::size_t at) {
    return b[at] + 256 * b[at + 1];
}

// Remembers the maps of one chain; most chains have one or two.
class SeenMaps {
public:
    // False when `m` was seen before.
    bool insert(int32_t m, const std::vector<int32_t>& maps) {
        // A short chain is searched in the caller's own list and the set stays empty. This relies
        // on the caller appending `m` only after this call.
        if (maps.size() < SHORT_CHAIN) return std::find(maps.begin(), maps.end(), m) == maps.end();
        // The set is filled once, when the list first reaches 32 maps; from then on each insert
        // below keeps it in step with the list.
        if (set_.empty()) set_.insert(maps.begin(), maps.end());
        return set_.insert(m).second;
    }

private:
    std::unordered_set<int32_t> set_;
};

}  // namespace

SpartaBoot readSpartaBoot(const AtariDisk& disk) {
    SpartaBoot boot;
    const auto b = disk.sector(1);
    // Byte 39 is the highest one read below, so this one test covers all the fixed offsets.
    if (b.size() < BOOT_RANDOM + 1) return boot;
    boot.mainMap = word(b, BOOT_MAIN_MAP);
    boot.totalSectors = word(b, BOOT_TOTAL);
    boot.freeSectors = word(b, BOOT_FREE);
    boot.bitmapSectors = b[BOOT_BITMAP_COUNT];
    boot.firstBitmap = word(b, BOOT_FIRST_BITMAP);
    // Sector size code: 0x80 = 128, 0 = 256, 1 = 512.
    const uint8_t code = b[BOOT_SECTOR_SIZE];
    // Other codes pass through unchanged: 0x80 becomes 128, and a senseless code such as 2 stays 2
    // for spartaFault to compare with the image.
    boot.sectorSize = code == 0 ? 256 : code == 1 ? 512 : code;
    boot.version = b[BOOT_VERSION];
    boot.sequence = b[BOOT_SEQUENCE];
    boot.random = b[BOOT_RANDOM];
    // Copies a fixed count, so zero bytes and padding stay in the name.
    boot.volume.assign(reinterpret_cast<const char*>(b.data()) + BOOT_VOLUME, VOLUME_LENGTH);
    return boot;
}

SpartaFault spartaFault(const AtariDisk& disk, const SpartaBoot& boot) {
    if (boot.sectorSize != disk.SEK_LN) return SpartaFault::SectorSize;
    if (disk.sector(boot.mainMap).empty()) return SpartaFault::MainMap;
    return SpartaFault::None;
}

int32_t spartaSectorSize(const AtariDisk& disk) {
    return disk.recordLength();
}

SpartaMaps walkSpartaMaps(const AtariDisk& disk, int32_t firstMap, int64_t slots) {
    SpartaMaps out;
    const auto ss = static_cast<std::size_t>(spartaSectorSize(disk));
    SeenMaps seen;
    // The second condition lets a first map of 0 into the body once, so the disk lookup decides
    // about it; after that, a next link of 0 ends the chain normally.
    for (int32_t m = firstMap; m != 0 || out.maps.empty();) {
        const auto map = disk.sector(m);
        if (map.empty()) {
            out.end = out.maps.empty() ? ChainEnd::BadStart : ChainEnd::Broken;
            out.endSector = m;
            return out;
        }
        // Must come before the push_back below, or a map would find itself in the list and every
        // chain would look looped.
        if (!seen.insert(m, out.maps)) {
            out.end = ChainEnd::Looped;
            out.endSector = m;
            return out;
        }
        out.maps.push_back(m);
        // The rest of the sector holds two-byte numbers: 62 of them in a 128-byte map, 126 in a
        // 256-byte one.
        for (std::size_t i = MAP_HEADER; i + 1 < ss; i += 2) {
            // Tested before each entry, so the walk can stop in mid-map with a Normal end and
            // never look at the next link.
            if (slots >= 0 && static_cast<int64_t>(out.data.size()) >= slots) return out;
            out.data.push_back(word(map, i));
        }
        m = word(map, 0);
    }
    return out;
}

FileContent readSpartaFile(const AtariDisk& disk, int32_t firstMap, int64_t length) {
    FileContent content;
    if (length <= 0) return content;
    const int32_t ss = spartaSectorSize(disk);
    // Rounds up: 300 bytes in 128-byte sectors need (300 + 127) / 128 = 3 slots. The 384 bytes
    // read are cut back to 300 at the end.
    const int64_t slots = (length + ss - 1) / ss;
    const SpartaMaps maps = walkSpartaMaps(disk, firstMap, slots);
    if (maps.end == ChainEnd::BadStart) {
        content.end = ChainEnd::BadStart;
        return content;
    }
    content.bytes.reserve(static_cast<std::size_t>(std::min<int64_t>(length, slots * ss)));
    for (int32_t s : maps.data) {
        if (s == 0) {
            content.bytes.insert(content.bytes.end(), static_cast<std::size_t>(ss), 0);
            continue;
        }
        const auto sector = disk.sector(s);
        if (sector.empty()) {
            content.end = ChainEnd::Broken;
            break;
        }
        content.bytes.insert(content.bytes.end(), sector.begin(), sector.begin() + ss);
    }
    // The chain's own end counts only when slots are missing. If the last slot falls exactly at
    // the end of a map, the walk still follows the next link and may report Broken or Looped for a
    // file that is complete.
    if (content.end == ChainEnd::Normal && static_cast<int64_t>(maps.data.size()) < slots)
        content.end = maps.end == ChainEnd::Looped ? ChainEnd::Looped : ChainEnd::Broken;
    if (static_cast<int64_t>(content.bytes.size()) > length)
        content.bytes.resize(static_cast<std::size_t>(length));
    return content;
}

namespace {

// Walks the tree for one call of run(), which moves the result out. `tree_.dirs` doubles as the
// queue: parsing a directory appends its subdirectories, and run() reaches them later, which gives
// the breadth-first order.
class SpartaWalker {
public:
    // One flag more than there are sectors, so a sector number is used directly as the index.
    explicit SpartaWalker(const AtariDisk& disk)
        : disk_(disk),
          ss_(spartaSectorSize(disk)),
          dirSector_(static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)) + 1, false) {}

    DirectoryTree run() {
        DirectoryNode root;
        root.first = readSpartaBoot(disk_).mainMap;
        tree_.dirs.push_back(root);
        // Registered before reading, so an entry that points back to the main directory resolves
        // to index 0.
        byFirst_[root.first] = 0;
        // The size is read anew on each pass because readDirectory appends to the list; indexes
        // stay valid when the vector reallocates.
        for (std::size_t d = 0; d < tree_.dirs.size(); ++d) readDirectory(static_cast<int32_t>(d));
        return std::move(tree_);
    }

private:
    const AtariDisk& disk_;
    int32_t ss_;
    DirectoryTree tree_;
    std::vector<bool> dirSector_;  // sectors already read as directory maps or data
    std::unordered_map<int32_t, int32_t> byFirst_;
    int32_t budget_ = DIRECTORY_SECTOR_BUDGET;
    int32_t current_ = 0;  // the directory being read

    // The reference is good only until the next directory is appended, so callers look the node up
    // again instead of keeping it.
    DirectoryNode& node(int32_t d) { return tree_.dirs[static_cast<std::size_t>(d)]; }

    void readDirectory(int32_t d) {
        current_ = d;
        node(d).firstEntry = static_cast<int32_t>(tree_.entries.size());
        const SpartaMaps maps = walkSpartaMaps(disk_, node(d).first);
        if (maps.end == ChainEnd::BadStart)
            return finish(d, DirectoryEnd::OutsideDisk, maps.endSector);
        // All maps are claimed before any data sector. If one fails, the directory ends with no
        // entries.
        for (int32_t m : maps.maps)
            if (DirectoryEnd end = claim(m); end != DirectoryEnd::Normal) return finish(d, end, m);
        std::vector<uint8_t> bytes;
        std::vector<int32_t> sectorOf;  // the data sector each ss_ bytes came from
        // One entry's length is enough to get the loop to read the first sector, where the header
        // lies.
        int64_t length = SPARTA_ENTRY;  // until the header gives the real one
        for (int32_t s : maps.data) {
            if (static_cast<int64_t>(bytes.size()) >= length) break;
            if (DirectoryEnd end = readData(s, bytes); end != DirectoryEnd::Normal) {
                // Entries from the sectors already read are kept. parse must run before finish,
                // which counts them.
                parse(d, bytes, sectorOf, length);
                return finish(d, end, s);
            }
            sectorOf.push_back(s);
            // The floor of one entry covers a header that gives a length of 0. A length of 46
            // means the header and one further entry.
            if (sectorOf.size() == 1) length = std::max<int64_t>(header(bytes), SPARTA_ENTRY);
        }
        parse(d, bytes, sectorOf, length);
        // A broken or looped chain matters only if it left the directory short of its stated
        // length.
        const bool cut =
            static_cast<int64_t>(bytes.size()) < length && maps.end != ChainEnd::Normal;
        if (cut)
            return finish(d,
                          maps.end == ChainEnd::Looped ? DirectoryEnd::SharedSectors
                                                       : DirectoryEnd::OutsideDisk,
                          maps.endSector);
        finish(d, DirectoryEnd::Normal, 0);
    }

    // The directory's own length, from its first entry.
    int64_t header(const std::vector<uint8_t>& bytes) {
        return bytes[3] + 256 * bytes[4] + 65536 * bytes[5];
    }

    // Appends one data sector (a hole gives zero bytes) or says why it cannot be read.
    DirectoryEnd readData(int32_t s, std::vector<uint8_t>& bytes) {
        // A hole is neither claimed nor charged to the budget, so any number of them may occur in
        // a directory.
        if (s == 0) {
            bytes.insert(bytes.end(), static_cast<std::size_t>(ss_), 0);
            return DirectoryEnd::Normal;
        }
        if (DirectoryEnd end = claim(s); end != DirectoryEnd::Normal) return end;
        const auto sector = disk_.sector(s);
        bytes.insert(bytes.end(), sector.begin(), sector.begin() + ss_);
        return DirectoryEnd::Normal;
    }

    // Reserves a sector for the current directory. The disk lookup comes first because the flag
    // list has no place for numbers beyond the disk; a refused claim changes neither the flags nor
    // the budget.
    DirectoryEnd claim(int32_t s) {
        if (disk_.sector(s).empty()) return DirectoryEnd::OutsideDisk;
        if (dirSector_[static_cast<std::size_t>(s)]) return DirectoryEnd::SharedSectors;
        if (budget_ == 0) return DirectoryEnd::Budget;
        --budget_;
        dirSector_[static_cast<std::size_t>(s)] = true;
        ++node(current_).sectorsRead;
        return DirectoryEnd::Normal;
    }

    // The entries of one directory lie side by side, since nothing else appends while it is being
    // read; the count is therefore the growth since `firstEntry`.
    void finish(int32_t d, DirectoryEnd end, int32_t sector) {
        DirectoryNode& n = node(d);
        n.entryCount = static_cast<int32_t>(tree_.entries.size()) - n.firstEntry;
        n.end = end;
        n.endSector = sector;
    }

    void parse(int32_t d, const std::vector<uint8_t>& bytes, const std::vector<int32_t>& sectorOf,
               int64_t length) {
        node(d).size = static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
        // Bounded by both the stated length and the bytes really read; an entry cut off at this
        // end is dropped.
        const auto end = static_cast<std::size_t>(std::min<int64_t>(length, bytes.size()));
        int32_t slot = 0;
        // Starts behind the header entry. `slot` also advances over skipped entries, so it remains
        // the position on the disk.
        for (std::size_t at = SPARTA_ENTRY; at + SPARTA_ENTRY <= end; at += SPARTA_ENTRY, ++slot) {
            const uint8_t* e = bytes.data() + at;
            if (e[0] == 0) return;
            if ((e[0] & SPARTA_DELETED) || !(e[0] & SPARTA_IN_USE)) continue;
            RawEntry entry;
            entry.directory = d;
            entry.slot = slot;
            // An entry may straddle two sectors and is credited to the one holding its first byte.
            // With 128-byte sectors, slot 4 starts at 115 and gives index 0, though it runs on to
            // byte 137.
            const std::size_t index = at / static_cast<std::size_t>(ss_);
            entry.entrySector = index < sectorOf.size() ? sectorOf[index] : 0;
            entry.flag = e[0];
            entry.start = static_cast<uint16_t>(e[1] + 256 * e[2]);
            entry.bytes = e[3] + 256 * e[4] + 65536 * e[5];
            // Rounded up, then capped to fit 16 bits: a length of 16777215 in 128-byte sectors
            // would give 131072.
            entry.sectors =
                static_cast<uint16_t>(std::min<int64_t>((entry.bytes + ss_ - 1) / ss_, 0xFFFF));
            std::copy_n(e + 6, entry.name.size(), entry.name.begin());
            std::copy_n(e + 17, entry.stamp.size(), entry.stamp.begin());
            entry.hasStamp = true;
            entry.type = (e[0] & SPARTA_SUBDIRECTORY) ? EntryType::Directory : EntryType::File;
            tree_.entries.push_back(entry);
            if (entry.isDirectory()) openSubdirectory(d);
        }
    }

    // Links the entry just appended to its directory node, so it must be called right after the
    // push_back. A new node is only queued here; its sectors are read later.
    void openSubdirectory(int32_t parent) {
        const auto index = static_cast<int32_t>(tree_.entries.size()) - 1;
        RawEntry& entry = tree_.entries.back();
        const bool onDisk = !disk_.sector(entry.start).empty();
        // Starts outside the disk are not shared: each gets a node of its own, which readDirectory
        // then ends as OutsideDisk.
        if (auto known = byFirst_.find(entry.start); onDisk && known != byFirst_.end()) {
            entry.opens = known->second;  // a directory walked already: a loop on a damaged disk
            return;
        }
        DirectoryNode n;
        n.first = entry.start;
        n.openedBy = index;
        n.depth = node(parent).depth + 1;
        // Taken before the push_back, when the size is the index the new node will get.
        entry.opens = static_cast<int32_t>(tree_.dirs.size());
        if (onDisk) byFirst_[entry.start] = entry.opens;
        tree_.dirs.push_back(n);
    }
};

}  // namespace

DirectoryTree walkSpartaTree(const AtariDisk& disk) {
    return SpartaWalker(disk).run();
}

SpartaBitmap readSpartaBitmap(const AtariDisk& disk, const SpartaBoot& boot) {
    SpartaBitmap bitmap;
    // The boot sector's total is cut to the size of the image, so a false count cannot enlarge the
    // list.
    const int32_t total = std::clamp(boot.totalSectors, 0, std::max(disk.SEK_MAX, 0));
    bitmap.free.assign(static_cast<std::size_t>(total) + 1, false);
    const int32_t ss = spartaSectorSize(disk);
    const int32_t bitsPerSector = ss * 8;
    for (int32_t n = 1; n <= total; ++n) {
        const int32_t index = n / bitsPerSector;
        // Sector numbers only rise, so nothing after this has a bitmap sector either; the
        // remaining flags stay false.
        if (index >= boot.bitmapSectors) break;
        const int32_t s = boot.firstBitmap + index;
        const auto sector = disk.sector(s);
        if (sector.empty()) {
            if (bitmap.outsideSector == 0) bitmap.outsideSector = s;
            continue;
        }
        // With 128-byte sectors (1024 bits each), sector 1030 is in the second bitmap sector at
        // bit 6, which is mask 0x02 of byte 0.
        const int32_t bit = n % bitsPerSector;
        if (sector[static_cast<std::size_t>(bit / 8)] & (0x80 >> (bit % 8))) {
            bitmap.free[static_cast<std::size_t>(n)] = true;
            ++bitmap.freeCount;
        }
    }
    return bitmap;
}

}  // namespace korvel::disk::inline sparta

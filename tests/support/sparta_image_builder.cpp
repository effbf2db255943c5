/*
 * Lays out a SpartaDOS file system in the sectors of a DiskImageBuilder. The constructor reserves
 * the boot and bitmap sectors and creates the main directory; after that a file is first written
 * as a chain of maps and data sectors, then its entry is appended to a directory. Directory
 * contents are held in memory in dirs_, and flush writes them out, so a change to those bytes
 * reaches the image only through it. setUsed keeps used_, the bitmap and the boot sector's free
 * count in step, so sectors are taken and freed through it.
 */
#include "support/sparta_image_builder.h"

#include <algorithm>
#include <stdexcept>

namespace korvel::test {

namespace {

constexpr int32_t ENTRY = 23;
constexpr int32_t FIRST_BITMAP = 4;
// Bounds the walk along a chain, so that poked links forming a loop cannot hang it.
constexpr int32_t CHAIN_GUARD = 65536;

void putWord(std::vector<uint8_t>& b, std::size_t at, int32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

int32_t getWord(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] + 256 * b[at + 1];
}

// The 23 bytes of an entry.
std::array<uint8_t, 23> makeEntry(uint8_t flag, int32_t map, int32_t length, std::string_view name,
                                  std::string_view ext, const std::array<uint8_t, 6>& stamp) {
    std::array<uint8_t, 23> e{};
    e[0] = flag;
    e[1] = static_cast<uint8_t>(map & 0xFF);
    e[2] = static_cast<uint8_t>(map >> 8);
    e[3] = static_cast<uint8_t>(length & 0xFF);
    e[4] = static_cast<uint8_t>((length >> 8) & 0xFF);
    e[5] = static_cast<uint8_t>((length >> 16) & 0xFF);
    for (std::size_t i = 0; i < 11; ++i) {
        const std::string_view part = i < 8 ? name : ext;
        const std::size_t at = i < 8 ? i : i - 8;
        e[6 + i] = at < part.size() ? static_cast<uint8_t>(part[at]) : ' ';
    }
    std::copy(stamp.begin(), stamp.end(), e.begin() + 17);
    return e;
}

}  // namespace

SpartaImageBuilder::SpartaImageBuilder(int32_t sectors, int32_t sectorSize, std::string_view volume)
    : disk_(sectors, sectorSize), used_(static_cast<std::size_t>(sectors) + 1, false) {
    for (int32_t s = 1; s <= sectors; ++s) std::fill(sector(s).begin(), sector(s).end(), 0);
    // One bit per sector number, 0 included, rounded up to whole sectors: 1040 sectors of 128
    // bytes need 1041 bits, and (1041 + 1023) / 1024 gives 2.
    const int32_t bitmapSectors = (sectors + 1 + sectorSize * 8 - 1) / (sectorSize * 8);
    std::vector<uint8_t>& boot = sector(1);
    boot[0] = 0;
    boot[1] = 3;
    boot[6] = 0x4C;  // JMP $3080: the 0x80 of byte 7 marks SpartaDOS
    boot[7] = 0x80;
    boot[8] = 0x30;
    putWord(boot, 11, sectors);
    boot[15] = static_cast<uint8_t>(bitmapSectors);
    putWord(boot, 16, FIRST_BITMAP);
    for (std::size_t i = 0; i < 8; ++i)
        boot[22 + i] = i < volume.size() ? static_cast<uint8_t>(volume[i]) : ' ';
    boot[30] = 1;
    boot[31] = static_cast<uint8_t>(sectorSize == 256 ? 0 : sectorSize);
    boot[32] = 0x20;
    boot[38] = 1;
    boot[39] = 0xA5;
    // Boot and bitmap sectors must be taken before the first allocate, which would otherwise hand
    // them out. The bit of sector 0 stays clear here and so reads as in use.
    for (int32_t s = 1; s <= sectors; ++s) setUsed(s, false);
    for (int32_t s = 1; s < FIRST_BITMAP + bitmapSectors; ++s) setUsed(s, true);
    Directory main;
    main.firstMap = allocate();
    const auto header = makeEntry(0x28, 0, ENTRY, "MAIN", "", STAMP);
    main.bytes.assign(header.begin(), header.end());
    dirs_.push_back(main);
    putWord(boot, 9, main.firstMap);
    flush(0);
}

void SpartaImageBuilder::setUsed(int32_t s, bool used) {
    used_[static_cast<std::size_t>(s)] = used;
    const int32_t bits = sectorSize() * 8;
    std::vector<uint8_t>& bitmap = sector(FIRST_BITMAP + s / bits);
    uint8_t& byte = bitmap[static_cast<std::size_t>((s % bits) / 8)];
    // A set bit means free. With 128-byte sectors, sector 1030 lies in the second bitmap sector
    // (1030 / 1024 = 1), byte 0, mask 0x80 >> 6 = 0x02.
    const auto bit = static_cast<uint8_t>(0x80 >> (s % 8));
    byte = used ? byte & ~bit : byte | bit;
    const auto freeCount = std::count(used_.begin() + 1, used_.end(), false);
    putWord(sector(1), 13, static_cast<int32_t>(freeCount));
}

// Takes the lowest free sector and clears it, so a new map starts without links and a partly
// filled data sector ends in zeros. Throws when none is free.
int32_t SpartaImageBuilder::allocate() {
    for (int32_t s = 1; s < static_cast<int32_t>(used_.size()); ++s)
        if (!used_[static_cast<std::size_t>(s)]) {
            setUsed(s, true);
            std::fill(sector(s).begin(), sector(s).end(), 0);
            return s;
        }
    throw std::runtime_error("SpartaImageBuilder: disk full");
}

// Returns the first map, or 0 without taking a sector when data is empty and no map is given. At
// 128 bytes a map holds 62 sector numbers, so 7937 bytes need a second map, linked in both
// directions.
int32_t SpartaImageBuilder::writeChain(std::span<const uint8_t> data, int32_t firstMap) {
    if (data.empty() && firstMap == 0) return 0;
    const auto ss = static_cast<std::size_t>(sectorSize());
    int32_t map = firstMap != 0 ? firstMap : allocate();
    const int32_t first = map;
    // A directory's kept map still holds the numbers of sectors just freed; they must go before
    // new ones are entered.
    std::fill(sector(map).begin(), sector(map).end(), 0);
    std::size_t slot = 0;
    for (std::size_t at = 0; at < data.size(); at += ss) {
        // Tested before a sector is added, so a file that exactly fills a map gets no empty map
        // after it.
        if (slot == static_cast<std::size_t>(perMap())) {
            const int32_t next = allocate();
            putWord(sector(map), 0, next);
            putWord(sector(next), 2, map);
            map = next;
            slot = 0;
        }
        const int32_t s = allocate();
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), std::min(ss, data.size() - at),
                    sector(s).begin());
        putWord(sector(map), 4 + 2 * slot++, s);
    }
    return first;
}

// Takes the first map from the entry in memory but the next links from the disk, so poked links
// are followed. A link of 0, or one back to a map already listed, ends the list.
std::vector<int32_t> SpartaImageBuilder::maps(const SpartaEntry& e) {
    const Directory& d = dirs_.at(static_cast<std::size_t>(e.dir));
    const auto at = static_cast<std::size_t>(e.slot * ENTRY);
    std::vector<int32_t> out;
    int32_t m = getWord(d.bytes, at + 1);
    while (m != 0 && out.size() < CHAIN_GUARD &&
           std::find(out.begin(), out.end(), m) == out.end()) {
        out.push_back(m);
        m = getWord(sector(m), 0);
    }
    return out;
}

// Holes are left out, so after punchHole a position in this list may differ from the sector's
// index in the file.
std::vector<int32_t> SpartaImageBuilder::dataSectors(const SpartaEntry& e) {
    std::vector<int32_t> out;
    for (int32_t m : maps(e)) {
        const std::vector<uint8_t>& map = sector(m);
        for (std::size_t i = 4; i + 1 < map.size(); i += 2)
            if (int32_t s = getWord(map, i)) out.push_back(s);
    }
    return out;
}

int32_t SpartaImageBuilder::directoryMap(int32_t dir) const {
    return dirs_.at(static_cast<std::size_t>(dir)).firstMap;
}

SpartaEntry SpartaImageBuilder::appendEntry(int32_t dir, const std::array<uint8_t, 23>& entry) {
    Directory& d = dirs_.at(static_cast<std::size_t>(dir));
    d.bytes.insert(d.bytes.end(), entry.begin(), entry.end());
    const SpartaEntry e{dir, static_cast<int32_t>(d.bytes.size()) / ENTRY - 1};
    flush(dir);
    return e;
}

SpartaEntry SpartaImageBuilder::addFile(std::string_view name, std::string_view ext,
                                        std::span<const uint8_t> data, int32_t dir,
                                        const std::array<uint8_t, 6>& stamp) {
    const int32_t map = writeChain(data);
    return appendEntry(dir,
                       makeEntry(0x08, map, static_cast<int32_t>(data.size()), name, ext, stamp));
}

SpartaEntry SpartaImageBuilder::addFile(std::string_view name, std::string_view ext,
                                        std::string_view text, int32_t dir) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    return addFile(name, ext, std::span<const uint8_t>(p, text.size()), dir);
}

int32_t SpartaImageBuilder::addDirectory(std::string_view name, int32_t parent) {
    Directory d;
    d.firstMap = allocate();
    d.parent = parent;
    // The header entry points to the parent's first map, while the entry in the parent points to
    // this directory's own. First maps therefore have to stay where they are for good.
    const auto header = makeEntry(0x28, directoryMap(parent), ENTRY, name, "", STAMP);
    d.bytes.assign(header.begin(), header.end());
    dirs_.push_back(d);
    const auto index = static_cast<int32_t>(dirs_.size()) - 1;
    // The slot is known only once the parent has its entry, and flush needs it to store the length
    // there, so the new directory itself is written last.
    dirs_.back().parentSlot =
        appendEntry(parent, makeEntry(0x28, d.firstMap, ENTRY, name, "", STAMP)).slot;
    flush(index);
    return index;
}

SpartaEntry SpartaImageBuilder::addDeleted(std::string_view name, std::string_view ext,
                                           std::span<const uint8_t> data, int32_t dir) {
    const SpartaEntry e = addFile(name, ext, data, dir);
    // Only the bitmap changes; the contents stay until allocate hands the sectors out again.
    for (int32_t s : maps(e)) setUsed(s, false);
    for (int32_t s : dataSectors(e)) setUsed(s, false);
    std::size_t at = 0;
    entryBytes(e, at)[at] = 0x10;
    flush(e.dir);
    return e;
}

SpartaEntry SpartaImageBuilder::addRawEntry(int32_t dir, uint8_t flag, int32_t firstMap,
                                            int32_t length, std::string_view name11) {
    const std::string_view name = name11.substr(0, std::min<std::size_t>(8, name11.size()));
    const std::string_view ext = name11.size() > 8 ? name11.substr(8) : std::string_view();
    return appendEntry(dir, makeEntry(flag, firstMap, length, name, ext, STAMP));
}

// The reference points into dirs_, so adding a directory can invalidate it; changed bytes need a
// flush.
std::vector<uint8_t>& SpartaImageBuilder::entryBytes(const SpartaEntry& e, std::size_t& at) {
    at = static_cast<std::size_t>(e.slot * ENTRY);
    return dirs_.at(static_cast<std::size_t>(e.dir)).bytes;
}

// At 62 numbers per map, index 65 is slot 3 of the second map, byte 4 + 2 * 3 = 10. The entry's
// length stays as it was.
void SpartaImageBuilder::punchHole(const SpartaEntry& e, int32_t index) {
    const std::vector<int32_t> m = maps(e);
    std::vector<uint8_t>& map = sector(m.at(static_cast<std::size_t>(index / perMap())));
    const auto at = static_cast<std::size_t>(4 + 2 * (index % perMap()));
    setUsed(getWord(map, at), false);
    putWord(map, at, 0);
}

// The chain is left alone, so length and data can disagree. On a subdirectory's entry the value
// lasts only until that subdirectory is flushed again.
void SpartaImageBuilder::setLength(const SpartaEntry& e, int32_t length) {
    std::size_t at = 0;
    std::vector<uint8_t>& bytes = entryBytes(e, at);
    bytes[at + 3] = static_cast<uint8_t>(length & 0xFF);
    bytes[at + 4] = static_cast<uint8_t>((length >> 8) & 0xFF);
    bytes[at + 5] = static_cast<uint8_t>((length >> 16) & 0xFF);
    flush(e.dir);
}

// Rewrites directory `dir` as a file at its first map (the rest of its old chain freed), with
// its length in its header and in its parent's entry.
void SpartaImageBuilder::flush(int32_t dir) {
    Directory& d = dirs_.at(static_cast<std::size_t>(dir));
    const auto length = static_cast<int32_t>(d.bytes.size());
    for (int32_t i = 3; i < 6; ++i)
        d.bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * (i - 3)));
    std::vector<int32_t> old;
    // Collects the data sectors and the later maps. The first map is kept because the boot sector
    // or the parent's entry, and the headers of subdirectories, point to it.
    for (int32_t m = d.firstMap, guard = 0; m != 0 && guard < CHAIN_GUARD; ++guard) {
        const std::vector<uint8_t>& map = sector(m);
        for (std::size_t i = 4; i + 1 < map.size(); i += 2)
            if (int32_t s = getWord(map, i)) old.push_back(s);
        const int32_t next = getWord(map, 0);
        if (m != d.firstMap) old.push_back(m);
        m = next;
    }
    // Freed before writing so that the rewrite can use them again even on a full disk; the
    // contents come from d.bytes.
    for (int32_t s : old) setUsed(s, false);
    writeChain(d.bytes, d.firstMap);
    if (d.parent >= 0) {
        Directory& p = dirs_.at(static_cast<std::size_t>(d.parent));
        const auto at = static_cast<std::size_t>(d.parentSlot * ENTRY);
        if (at + ENTRY <= p.bytes.size()) {
            for (int32_t i = 3; i < 6; ++i)
                p.bytes[at + static_cast<std::size_t>(i)] =
                    static_cast<uint8_t>(length >> (8 * (i - 3)));
            // The length just stored in the parent's bytes has to reach the disk too; the
            // recursion ends at the main directory, whose parent is -1.
            flush(d.parent);
        }
    }
}

// Bypasses used_ and dirs_: the next flush of a directory writes over a poke in its sectors, so
// such damage belongs after the last change to it.
void SpartaImageBuilder::poke(int32_t s, int32_t offset, std::initializer_list<uint8_t> bytes) {
    disk_.poke(s, offset, bytes);
}

std::vector<uint8_t> SpartaImageBuilder::atrBytes(const AtrOptions& options) const {
    return disk_.atrBytes(options);
}

std::filesystem::path SpartaImageBuilder::writeAtr(const std::filesystem::path& folder,
                                                   const std::string& name,
                                                   const AtrOptions& options) const {
    return disk_.writeAtr(folder, name, options);
}

}  // namespace korvel::test

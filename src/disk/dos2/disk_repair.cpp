// DiskEditor::repair: the fixes that need no guessing (see disk_edit.h).
#include <algorithm>

#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit.h"
#include "disk/dos2/vtoc_bitmap.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr uint8_t OPEN_BIT = 0x01;
constexpr uint8_t IN_USE_BIT = 0x40;
constexpr int32_t FILE_NUMBERS = 64;
constexpr std::size_t VTOC2_COUNT_AT = 122;
constexpr uint8_t DOS25_HIGH = 0x03;  // DOS 2.5's flag of a file above sector 719
constexpr uint8_t LOCKED_BIT = 0x20;

void putWord(std::span<uint8_t> b, std::size_t at, int32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}

}  // namespace

// Every file entry of the tree, directories walked once each, in directory order.
std::vector<DiskEditor::Entry> DiskEditor::fileEntries() const {
    std::vector<Entry> out;
    for (const Directory& dir : directories())
        for (const Entry& entry : storedEntries(dir))
            if (isFileFlag(entry.flag)) out.push_back(entry);
    return out;
}

// The chain of e when it is sound: every sector claimed by e alone, no loop, the last one
// linking to 0; otherwise nothing. The walk stops at the first sector that fails, so entries
// sharing a long chain cost nothing each; `walkedBy` (the entry that walked a sector last)
// finds loops without a fresh map per entry.
std::vector<int32_t> DiskEditor::soundChain(const Entry& e, int32_t id,
                                            const std::vector<uint8_t>& claims,
                                            std::vector<int32_t>& walkedBy) const {
    const uint8_t mask = linkMask(e.flag);
    std::vector<int32_t> chain;
    for (int32_t s = e.start; s != 0; s = nextSector(s, mask)) {
        if (s < 1 || s > image_.sectorCount) return {};
        const auto at = static_cast<std::size_t>(s);
        if (claims[at] != 1 || walkedBy[at] == id) return {};
        walkedBy[at] = id;
        chain.push_back(s);
    }
    return chain;
}

// True when every byte of the sector is zero, as formatting leaves it: it holds nobody's data.
bool DiskEditor::blank(int32_t s) const {
    const auto sec = image_.sector(s);
    return std::all_of(sec.begin(), sec.end(), [](uint8_t b) { return b == 0; });
}

// True when the bitmap marks a sector used that nothing on the disk holds.
bool DiskEditor::hasLostSectors() const {
    for (int32_t s = 1; s <= layout_.lastMapped(); ++s)
        if (layout_.allocatable(s) && !map_.isFree(s) && held_[static_cast<std::size_t>(s)] == 0)
            return true;
    return false;
}

void DiskEditor::repairEntry(const Entry& e, const std::vector<int32_t>& chain, bool keepCount,
                             std::vector<RepairChange>& out) {
    if (e.count == 0 && e.start == 0) return;   // a comment line holds nothing
    if (chain.empty() || !e.dosSlot) return;    // entries DOS does not see are only counted
    if (!entryWritable(e.dir, e.slot)) return;  // a file's chain runs through the entry
    const uint8_t mask = linkMask(e.flag);
    const auto count = static_cast<int32_t>(chain.size());
    repairFlag(e, chain, out);
    if (count != e.count && !keepCount) {
        writeEntry(e.dir, e.slot, e.flag, count, e.start, e.name);
        out.push_back({RepairKind::SectorCount, e.path, {}, e.count, count});
    }
    // Open for writing is 0x43 (in use, DOS 2, open); DOS 2.5 files are 0x03 and 0x23, whose
    // bit 0 is no open file.
    if ((e.flag & OPEN_BIT) && (e.flag & IN_USE_BIT)) {
        setFlag(e, static_cast<uint8_t>(e.flag & ~OPEN_BIT));
        out.push_back({RepairKind::Closed, e.path, {}, e.flag, e.flag & ~OPEN_BIT});
    }
    if (mask == 255 || e.slot >= FILE_NUMBERS) return;
    RepairChange numbers{RepairKind::FileNumber, e.path, {}, 0, e.slot};
    for (int32_t s : chain) {
        auto sec = image_.sector(s);
        uint8_t& link = sec[sec.size() - 3];
        if ((link >> 2) == e.slot) continue;
        if (numbers.sectors.empty()) numbers.before = link >> 2;
        numbers.sectors.push_back(s);
        link = static_cast<uint8_t>((e.slot << 2) | (link & 3));
    }
    if (!numbers.sectors.empty()) out.push_back(std::move(numbers));
}

// DOS 2.5: a file with a sector above 719 carries 0x03 (0x23 locked), so DOS 2.0 passes it by;
// one that DOS 2.0 would take as its own (0x42, 0x62) is flagged so.
void DiskEditor::repairFlag(const Entry& e, const std::vector<int32_t>& chain,
                            std::vector<RepairChange>& out) {
    if (fileFlag(chain) != DOS25_HIGH || (e.flag & ~LOCKED_BIT) != 0x42) return;
    const auto flag = static_cast<uint8_t>(DOS25_HIGH | (e.flag & LOCKED_BIT));
    setFlag(e, flag);
    out.push_back({RepairKind::FileFlag, e.path, {}, e.flag, flag});
}

// A VTOC found zeroed (or written by another DOS) gets the code byte and total of the disk's
// DOS, which listers and DOS itself read first.
void DiskEditor::repairHeader(std::vector<RepairChange>& out) {
    auto vtoc = image_.sector(VTOC);
    if (const uint8_t code = layout_.vtocCode(); vtoc[0] != code) {
        out.push_back({RepairKind::DosCode, "VTOC", {VTOC}, vtoc[0], code});
        vtoc[0] = code;
    }
    if (const int32_t total = layout_.usableSectors(); word(vtoc, 1) != total) {
        out.push_back({RepairKind::TotalSectors, "VTOC", {VTOC}, word(vtoc, 1), total});
        putWord(vtoc, 1, total);
    }
}

void DiskEditor::repairBitmap(bool keepLost, const std::vector<bool>& kept,
                              std::vector<RepairChange>& out) {
    const auto vtoc = image_.sector(VTOC);
    const int32_t count1 = word(vtoc, 3);
    const bool ed = layout_.kind == DosKind::Dos25;
    const int32_t count2 = ed ? word(image_.sector(VTOC2_SECTOR), VTOC2_COUNT_AT) : 0;
    RepairChange used{RepairKind::MarkedUsed, "", {}, 0, 0};
    RepairChange freed{RepairKind::MarkedFree, "", {}, 0, 0};
    for (int32_t s = 0; s <= layout_.lastMapped(); ++s) {
        const auto at = static_cast<std::size_t>(s);
        const bool free = layout_.allocatable(s) && held_[at] == NONE && !kept[at];
        if (free == map_.isFree(s) || (free && keepLost && !blank(s))) continue;
        (free ? freed : used).sectors.push_back(s);
        map_.setFree(s, free);
    }
    for (RepairChange* c : {&used, &freed})
        if (!c->sectors.empty()) out.push_back(std::move(*c));
    map_.recount();
    map_.write(image_, false);
    const int32_t after1 = word(image_.sector(VTOC), 3);
    if (after1 != count1) out.push_back({RepairKind::FreeCount, "VTOC", {VTOC}, count1, after1});
    if (!ed) return;
    const int32_t after2 = word(image_.sector(VTOC2_SECTOR), VTOC2_COUNT_AT);
    if (after2 != count2)
        out.push_back({RepairKind::FreeCount, "VTOC2", {VTOC2_SECTOR}, count2, after2});
}

std::vector<RepairChange> DiskEditor::repair() {
    std::vector<RepairChange> out;
    scanHeld();  // the disk as it is now, after whatever changed it since it was opened
    for (const Directory& dir : directories()) restorePastEnd(dir, out);
    if (!out.empty()) scanHeld();  // the restored entries' files hold their sectors now
    // How many holders claim each sector (one, or more as 2): the system areas and directories
    // count as many.
    std::vector<uint8_t> claims = chainHolders(chainStarts(nullptr));
    for (int32_t s = 1; s <= image_.sectorCount; ++s)
        if (held_[static_cast<std::size_t>(s)] > 1) claims[static_cast<std::size_t>(s)] = 2;
    const std::vector<Entry> files = fileEntries();
    std::vector<int32_t> walkedBy(claims.size(), -1);
    // A chain that breaks, loops, runs into another or ends before its count leaves the rest
    // of its file somewhere on the disk, in sectors nothing holds now: none of them that holds
    // a byte is freed.
    // Such a chain keeps its count while those sectors are there, so the next repair still
    // sees the file cut.
    const bool lost = hasLostSectors();
    bool keepLost = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Entry& e = files[i];
        const auto chain = soundChain(e, static_cast<int32_t>(i), claims, walkedBy);
        const bool holdsData = e.count != 0 || e.start != 0;
        const bool cut = chain.empty() || static_cast<int32_t>(chain.size()) < e.count;
        keepLost = keepLost || (holdsData && cut);
        repairEntry(e, chain, lost && cut, out);
    }
    repairHeader(out);
    repairBitmap(keepLost, numberedLostChains(), out);
    return out;
}

}  // namespace korvel::disk::inline dos2

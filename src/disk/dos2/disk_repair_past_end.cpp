// Entries past a directory's end mark, and the chains nobody lists: what one damaged directory
// byte hides. A zero flag ends the directory for DOS, so every entry after it drops out of the
// listing while its sectors still hold its data; the writer holds them (nothing is given out
// there) and repair lists the entries again where that needs no guessing.
#include <algorithm>
#include <set>

#include "disk/disk_internal.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr int32_t DIR_SECTORS = 8;
constexpr int32_t SLOTS_PER_SECTOR = 8;  // 16-byte entries in the first 128 bytes
constexpr int32_t DIR_SLOTS = DIR_SECTORS * SLOTS_PER_SECTOR;
constexpr std::size_t ENTRY_BYTES = 16;
constexpr uint8_t FLAG_DELETED = 0x80;
constexpr int32_t FILE_NUMBERS = 64;  // six bits of the first link byte

uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}

std::string joined(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + ">" + name;
}

}  // namespace

// Every directory of the tree with its path, each walked once, the root first.
std::vector<DiskEditor::Directory> DiskEditor::directories() const {
    std::vector<Directory> dirs{{ROOT_FIRST, ""}};
    std::vector<bool> seen(static_cast<std::size_t>(image_.sectorCount) + 1, false);
    std::vector<Directory> out;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        const Directory dir = dirs[d];
        if (dir.first < 1 || dir.first > image_.sectorCount ||
            seen[static_cast<std::size_t>(dir.first)])
            continue;
        seen[static_cast<std::size_t>(dir.first)] = true;
        out.push_back(dir);
        for (const Entry& entry : storedEntries(dir))
            if (entry.flag == DIRECTORY_FLAG) dirs.push_back({entry.start, entry.path});
    }
    return out;
}

// The slot of the directory's end mark (the first zero flag DOS meets); nullopt when all 64
// slots are in use or the directory runs off the disk first.
std::optional<int32_t> DiskEditor::endSlot(const Directory& dir) const {
    for (int32_t slot = 0; slot < DIR_SLOTS; ++slot) {
        const int32_t s = dir.first + slot / SLOTS_PER_SECTOR;
        if (s > image_.sectorCount) return std::nullopt;
        if (image_.sector(s)[static_cast<std::size_t>(slot % SLOTS_PER_SECTOR) * ENTRY_BYTES] == 0)
            return slot;
    }
    return std::nullopt;
}

// The slots from the end mark on that still look like entries (see pastEndEntry).
std::vector<DiskEditor::Entry> DiskEditor::pastEndEntries(const Directory& dir) const {
    std::vector<Entry> out;
    const auto end = endSlot(dir);
    if (!end) return out;
    for (int32_t slot = *end; slot < DIR_SLOTS; ++slot) {
        const int32_t s = dir.first + slot / SLOTS_PER_SECTOR;
        if (s > image_.sectorCount) break;
        const auto e = image_.sector(s).subspan(
            static_cast<std::size_t>(slot % SLOTS_PER_SECTOR) * ENTRY_BYTES, ENTRY_BYTES);
        if (!pastEndEntry(e, image_.sectorCount)) continue;
        Entry entry{dir, slot, e[0], word(e, 1), word(e, 3), {}, ""};
        std::copy_n(e.begin() + 5, entry.name.size(), entry.name.begin());
        entry.path = joined(dir.path, displayName(entry.name));
        out.push_back(entry);
    }
    return out;
}

// What the entries past the end marks of the directories starting at `dirs` reach over sectors
// nobody else holds: their data, which nothing may be given out over.
void DiskEditor::holdPastEnd(const std::vector<int32_t>& dirs) {
    const auto holdable = [this](int32_t s) {
        return s >= 1 && s <= image_.sectorCount && held_[static_cast<std::size_t>(s)] == NONE;
    };
    for (const int32_t first : dirs)
        for (const Entry& e : pastEndEntries(Directory{first, ""})) {
            if (e.isDirectory()) {
                for (int32_t s = e.start; s < e.start + DIR_SECTORS; ++s)
                    if (holdable(s)) held_[static_cast<std::size_t>(s)] = PAST_END;
                continue;
            }
            const uint8_t mask = linkMask(e.flag == 0 ? fileFlag({}) : e.flag);
            for (int32_t s = e.start; holdable(s); s = nextSector(s, mask))
                held_[static_cast<std::size_t>(s)] = PAST_END;
        }
}

// The chain of an entry past the end mark when listing the entry again brings back exactly the
// file it was: every sector held by it alone, no loop, each byte count within its sector, the
// last link 0 after as many sectors as the entry says, and the file number of its slot in every
// link (where links carry one). Otherwise nothing.
std::vector<int32_t> DiskEditor::restorableChain(const Entry& e,
                                                 std::vector<int32_t>& walkedBy) const {
    if (!isFileFlag(e.flag) && e.flag != 0) return {};
    const uint8_t mask = linkMask(e.flag == 0 ? fileFlag({}) : e.flag);
    const bool numbered = mask != 255 && e.slot < FILE_NUMBERS;
    const auto room = static_cast<uint8_t>(image_.sectorSize - 3);
    std::vector<int32_t> chain;
    for (int32_t s = e.start; s != 0;) {
        if (s < 1 || s > image_.sectorCount) return {};
        const auto at = static_cast<std::size_t>(s);
        if (held_[at] != PAST_END || walkedBy[at] != -1) return {};
        walkedBy[at] = e.slot;
        const auto sec = image_.sector(s);
        if (sec[room + 2] > room || (numbered && (sec[room] >> 2) != e.slot)) return {};
        chain.push_back(s);
        s = nextSector(s, mask);
    }
    if (static_cast<int32_t>(chain.size()) != e.count) return {};
    return chain;
}

// Lists the entries past the directory's end mark again, from the mark on, as far as each one
// can be (see restorableChain; a subdirectory needs its eight sectors held by it alone) and the
// slot after the last of them ends the directory still: an entry that cannot be restored, or
// one DOS would list behind it, keeps the rest hidden. A zeroed flag becomes the flag DOS
// gives such a file (a lock it had is not known).
void DiskEditor::restorePastEnd(const Directory& dir, std::vector<RepairChange>& out) {
    const auto end = endSlot(dir);
    if (!end) return;
    std::vector<Entry> hidden = pastEndEntries(dir);
    std::set<AtariName> names;
    for (const Entry& e : storedEntries(dir)) {
        if (!isFileFlag(e.flag) && e.flag != DIRECTORY_FLAG) continue;  // deleted: no name
        AtariName upper = e.name;
        for (uint8_t& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
        names.insert(upper);
    }
    std::vector<int32_t> walkedBy(static_cast<std::size_t>(image_.sectorCount) + 1, -1);
    std::vector<std::pair<Entry, std::vector<int32_t>>> restored;
    int32_t slot = *end;
    for (; slot < DIR_SLOTS; ++slot) {
        const int32_t s = dir.first + slot / SLOTS_PER_SECTOR;
        if (s > image_.sectorCount) break;
        const uint8_t flag =
            image_.sector(s)[static_cast<std::size_t>(slot % SLOTS_PER_SECTOR) * ENTRY_BYTES];
        const auto e = std::find_if(hidden.begin(), hidden.end(),
                                    [slot](const Entry& h) { return h.slot == slot; });
        if (e == hidden.end()) {
            if (flag == FLAG_DELETED) continue;  // DOS passes over it
            break;
        }
        if (!isDosName(e->name) || names.count(e->name) || !entryWritable(dir, slot)) break;
        std::vector<int32_t> chain;
        if (e->isDirectory()) {
            if (layout_.kind != DosKind::MyDos || e->count != DIR_SECTORS ||
                e->start + DIR_SECTORS - 1 > image_.sectorCount)
                break;
            for (int32_t d = e->start; d < e->start + DIR_SECTORS; ++d) chain.push_back(d);
            if (!std::all_of(chain.begin(), chain.end(), [this](int32_t d) {
                    return held_[static_cast<std::size_t>(d)] == PAST_END;
                }))
                break;
        } else {
            chain = restorableChain(*e, walkedBy);
            if (chain.empty()) break;
        }
        names.insert(e->name);
        restored.emplace_back(*e, std::move(chain));
    }
    const int32_t after = dir.first + slot / SLOTS_PER_SECTOR;
    const bool ends =
        slot >= DIR_SLOTS || after > image_.sectorCount ||
        image_.sector(after)[static_cast<std::size_t>(slot % SLOTS_PER_SECTOR) * ENTRY_BYTES] == 0;
    if (!ends) return;
    for (auto& [e, chain] : restored) {
        const uint8_t flag = e.flag == 0 ? fileFlag(chain) : e.flag;
        if (e.flag == 0) setFlag(e, flag);
        out.push_back({RepairKind::Restored, e.path, std::move(chain), e.flag, flag});
    }
}

// Whole chains over sectors the VTOC marks in use that nothing holds, whose links all carry one
// file number: files whose entry is gone or hidden. Blank sectors hold nobody's data.
std::vector<bool> DiskEditor::numberedLostChains() const {
    const auto size = static_cast<std::size_t>(image_.sectorCount) + 1;
    std::vector<bool> kept(size, false);
    if (layout_.wholeLinks) return kept;  // links carry no file number
    const auto room = static_cast<std::size_t>(image_.sectorSize - 3);
    const auto lost = [&](int32_t s) {
        return s >= 1 && s <= layout_.lastMapped() && layout_.allocatable(s) && !map_.isFree(s) &&
               held_[static_cast<std::size_t>(s)] == NONE && !blank(s) &&
               image_.sector(s)[room + 2] <= room;
    };
    enum State : uint8_t { UNKNOWN, WALKING, WHOLE, NOT_WHOLE };
    std::vector<uint8_t> state(size, UNKNOWN);
    std::vector<int32_t> path;
    for (int32_t first = 1; first <= layout_.lastMapped(); ++first) {
        if (state[static_cast<std::size_t>(first)] != UNKNOWN || !lost(first)) continue;
        const uint8_t number = image_.sector(first)[room] >> 2;
        path.clear();
        int32_t s = first;
        State outcome = NOT_WHOLE;
        while (true) {
            path.push_back(s);
            state[static_cast<std::size_t>(s)] = WALKING;
            const int32_t next = nextSector(s, 3);
            if (next == 0) {
                outcome = WHOLE;
                break;
            }
            if (!lost(next) || (image_.sector(next)[room] >> 2) != number) break;
            const uint8_t known = state[static_cast<std::size_t>(next)];
            if (known == WHOLE || known == NOT_WHOLE) {
                outcome = static_cast<State>(known);
                break;
            }
            if (known == WALKING) break;  // a loop
            s = next;
        }
        for (int32_t p : path) {
            state[static_cast<std::size_t>(p)] = outcome;
            kept[static_cast<std::size_t>(p)] = outcome == WHOLE;
        }
    }
    return kept;
}

}  // namespace korvel::disk::inline dos2

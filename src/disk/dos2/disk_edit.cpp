// The in-memory disk editor: directory entries, sector chains and the VTOC as DOS 2 and MyDOS
// write them (see disk_edit.h).
#include "disk/dos2/disk_edit.h"

#include <algorithm>

#include "disk/disk_internal.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/dos_free_count.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr int32_t DIR_SECTORS = 8;         // root and MyDOS subdirectories alike
constexpr int32_t ENTRIES_PER_SECTOR = 8;  // 16-byte entries in the first 128 bytes
// 64 slots, numbered 0 to 63. They fit the six bits that writeChain has for the file number.
constexpr int32_t DIR_ENTRIES = DIR_SECTORS * ENTRIES_PER_SECTOR;
constexpr std::size_t ENTRY_BYTES = 16;
// Deleting changes the flag byte alone. Such a slot can be filled again but, unlike a zero flag,
// does not end the directory.
constexpr uint8_t FLAG_DELETED = 0x80;
constexpr uint8_t FLAG_FILE = 0x42;         // in use, created by DOS 2
constexpr uint8_t FLAG_WHOLE_LINKS = 0x46;  // MyDOS: links hold whole sector numbers
// A single bit set on top of the file's flag: 0x42 becomes 0x62.
constexpr uint8_t FLAG_LOCKED = 0x20;
// DOS 2.5 flags a file that reaches above sector 719 so (0x23 locked): without the in-use bit
// DOS 2.0 passes over it, as it cannot reach those sectors.
constexpr uint8_t FLAG_DOS25_HIGH = 0x03;
constexpr int32_t DOS2_LAST = 719;  // the last sector DOS 2.0 can give out
// Bounds the walk in locate(). The depth at which put() and makeDirectory() refuse new entries is
// a separate limit, MAX_DIRECTORY_DEPTH.
constexpr int32_t MAX_DEPTH = 64;   // path components followed at most

// Low byte first: 0x0A, 0x02 is 10 + 2 * 256 = 522. Both at and at + 1 must lie within b.
uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}

// Changes ASCII a to z only and does not depend on the locale; other byte values pass through.
uint8_t upper(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

// Drops the blanks that pad a name field at its end; blanks inside or in front stay.
std::string trimmed(const uint8_t* p, std::size_t n) {
    std::string s(reinterpret_cast<const char*>(p), n);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Path components split at ">" or "/", spaces around them dropped.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Uses <= so that from == path.size() is still a legal substr. After the last part, `from` is
    // size + 1 and the loop ends.
    while (from <= path.size()) {
        std::size_t to = path.find_first_of(">/", from);
        if (to == std::string_view::npos) to = path.size();
        std::string_view part = path.substr(from, to - from);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        // Empty parts are dropped, so doubled, leading and trailing separators do no harm: "A>>B/"
        // gives A and B. makeDirectory relies on this for its parent path.
        if (!part.empty()) parts.push_back(part);
        from = to + 1;
    }
    return parts;
}

// An empty dir stands for the root, whose entries are shown without a leading separator.
std::string joined(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + ">" + name;
}

}  // namespace

std::optional<AtariName> typedName(std::string_view name) {
    // Letters given as %XX escapes keep their case: only typed letters are upper-cased.
    std::string up(name);
    for (char& c : up) c = static_cast<char>(upper(static_cast<uint8_t>(c)));
    auto atari = atariName(up);
    // A name that begins with a blank is refused even when atariName accepts it.
    if (!atari || (*atari)[0] == ' ') return std::nullopt;
    return atari;
}

// The first 8 bytes are the name and the last 3 the extension, both padded with blanks: "DOS
// SYS" becomes "DOS.SYS". Without an extension the dot is left out too.
std::string displayName(const AtariName& name) {
    const std::string n = trimmed(name.data(), 8);
    const std::string e = trimmed(name.data() + 8, 3);
    return e.empty() ? n : n + "." + e;
}

std::optional<DiskEditor> DiskEditor::open(std::span<const uint8_t> bytes, bool xfd,
                                           std::optional<DosKind> dos, EditError& error) {
    auto image = parseImage(bytes, xfd);
    if (!image) {
        error = {EditErrorKind::NotAnImage, "", 0, 0};
        return std::nullopt;
    }
    // A SpartaDOS disk is refused even when a DOS 2 family DOS is named: its sectors are
    // SpartaDOS's own, whatever sector 360 holds.
    const auto boot = image->sector(1);
    if (!boot.empty() && boot[7] == 0x80) {
        error = {EditErrorKind::SpartaDos, "", 0, 0};
        return std::nullopt;
    }
    // A DOS named by the caller takes the place of detection here; whether the disk bears it out
    // is asked further down, once the map and the held sectors are known.
    const auto kind = dos ? dos : detectDos(*image);
    if (!kind) {
        error = {EditErrorKind::UnknownDos, "", 0, 0};
        return std::nullopt;
    }
    const auto layout = layoutFor(*kind, image->sectorSize, image->sectorCount);
    if (!layout) {
        error = {EditErrorKind::WrongGeometry, "", 0, 0};
        return std::nullopt;
    }
    DiskEditor e;
    // The order matters from here on: the map is read through image_ and layout_, and scanHeld
    // walks the directories of image_ by the rules of layout_, so both must be in place first.
    e.image_ = std::move(*image);
    e.layout_ = *layout;
    e.map_ = AllocationMap::read(e.image_, e.layout_);
    e.scanHeld();
    // A DOS named by the user only settles which of the family a sound disk is.
    if (dos && dos != detectDos(e.image_))
        if (const auto doubt = e.dosDoubt()) {
            error = *doubt;
            return std::nullopt;
        }
    return e;
}

// Builds an empty disk in memory: blank image, boot sectors, then a blank map written into the
// image. scanHeld comes last, as in open(), so that a new disk and an opened one start with the
// same bookkeeping.
DiskEditor DiskEditor::format(const DosLayout& layout, Container container,
                              std::span<const uint8_t> boot) {
    DiskEditor e;
    e.image_ = blankImage(layout.sectorSize, layout.sectorCount, container);
    e.layout_ = layout;
    e.setBootSectors(boot);
    e.map_ = AllocationMap::blank(layout);
    e.map_.write(e.image_, true);
    e.scanHeld();
    return e;
}

// Spreads the boot code over sectors 1 to 3 in pieces of 128 bytes. 300 bytes fill two sectors and
// 44 bytes of the third; what boot does not cover keeps its content, and an empty boot writes
// nothing. Anything beyond 384 bytes is ignored.
void DiskEditor::setBootSectors(std::span<const uint8_t> boot) {
    for (int32_t s = 1; s <= 3 && static_cast<std::size_t>(s - 1) * 128 < boot.size(); ++s) {
        const auto from = static_cast<std::size_t>(s - 1) * 128;
        const auto n = std::min<std::size_t>(128, boot.size() - from);
        std::copy_n(boot.begin() + static_cast<std::ptrdiff_t>(from), n, image_.sector(s).begin());
    }
}

int32_t DiskEditor::dosFreeSectors() const {
    // The qualified name is needed: without disk:: the call would find this member function
    // instead of the free one.
    return disk::dosFreeSectors(image_);
}

// Depends on the sectors the file really received, so it can be asked only after allocate(). On
// DOS 2.5 one sector above 719 is enough: a file in 700 and 730 gets 0x03, one in 700 and 701 gets
// 0x42.
uint8_t DiskEditor::fileFlag(const std::vector<int32_t>& sectors) const {
    if (layout_.wholeLinks) return FLAG_WHOLE_LINKS;
    if (layout_.kind == DosKind::Dos25 &&
        std::any_of(sectors.begin(), sectors.end(), [](int32_t s) { return s > DOS2_LAST; }))
        return FLAG_DOS25_HIGH;
    return FLAG_FILE;
}

// Stops counting as soon as count is reached. A count of zero or less is true at once, which put()
// uses when a replaced file gives back at least as much as the new one needs. Starting at cursor_
// is enough because no usable sector lies below it.
bool DiskEditor::hasFree(int32_t count) const {
    int32_t n = 0;
    for (int32_t s = cursor_; s <= layout_.lastMapped() && n < count; ++s) n += usable(s) ? 1 : 0;
    return n >= count;
}

// The full count by the editor's own view; put() and makeDirectory() ask for it when they report a
// full disk.
int32_t DiskEditor::freeSectors() const {
    int32_t n = 0;
    for (int32_t s = cursor_; s <= layout_.lastMapped(); ++s) n += usable(s) ? 1 : 0;
    return n;
}

// Three conditions must agree: the layout lets files have the sector, the map calls it free, and
// nothing was found to hold it. The last one matters on a damaged disk, where a chain can run
// through sectors that the map marks free; without it such a file would be overwritten.
bool DiskEditor::usable(int32_t s) const {
    return layout_.allocatable(s) && map_.isFree(s) && held_[static_cast<std::size_t>(s)] == NONE;
}

// Marks what the disk's directories and files hold, so no sector of theirs is ever given out.
void DiskEditor::scanHeld() {
    // Fresh room, all NONE: on a large disk only the pages of held sectors are touched.
    static_assert(NONE == 0);
    // One more than the sector count, so that sector numbers, which start at 1, are used directly
    // as indexes.
    held_ = ZeroedVector<uint8_t>(static_cast<std::size_t>(image_.sectorCount) + 1);
    for (int32_t s = 1; s <= image_.sectorCount; ++s)
        if (!layout_.allocatable(s)) held_[static_cast<std::size_t>(s)] = SYSTEM;
    // A stack of directories still to be read, so nesting on the disk does not become recursion
    // here.
    std::vector<int32_t> dirs{ROOT_FIRST};
    std::vector<bool> seenDir(held_.size(), false);
    while (!dirs.empty()) {
        const int32_t first = dirs.back();
        dirs.pop_back();
        // Start sectors come from the disk and can be anything. Those outside it are dropped, and
        // a directory already seen is not read again; an entry that points back to its parent
        // would otherwise keep the walk going forever.
        if (first < 1 || first > image_.sectorCount || seenDir[static_cast<std::size_t>(first)])
            continue;
        seenDir[static_cast<std::size_t>(first)] = true;
        for (int32_t s = first; s < first + DIR_SECTORS && s <= image_.sectorCount; ++s)
            held_[static_cast<std::size_t>(s)] = SYSTEM;
        // The path is left empty because only flag and start are used here.
        for (const Entry& entry : storedEntries(Directory{first, ""}))
            if (entry.flag == DIRECTORY_FLAG) dirs.push_back(entry.start);
    }
    // With nullptr no entry is left out; unsharedSectors() passes an entry to get the holders
    // without it.
    const std::vector<uint8_t> files = chainHolders(chainStarts(nullptr));
    crossed_.assign(held_.size(), false);
    for (std::size_t s = 1; s < held_.size(); ++s) {
        if (files[s] == 0) continue;  // most sectors of a large disk
        // SYSTEM is kept where a file's chain runs through a directory or a reserved sector, so
        // release() will not free it. The next line remembers that overlap in crossed_, which
        // entryWritable() consults.
        if (held_[s] == NONE) held_[s] = FILE_DATA;
        crossed_[s] = held_[s] == SYSTEM;
    }
    std::vector<int32_t> walked;
    for (std::size_t s = 1; s < seenDir.size(); ++s)
        if (seenDir[s]) walked.push_back(static_cast<int32_t>(s));
    holdPastEnd(walked);
    // The rule for cursor_ is that no usable sector lies below it. 1 meets it trivially;
    // allocate() moves it up, and freeing a sector moves it back down.
    cursor_ = 1;
}

// The entries as the disk reader lists them: eight per sector in its first 128 bytes up to a
// zero flag; of a 256-byte sector also the second half when it holds entries (DOS leaves it
// unused, other writers do not), marked as not DOS's own.
std::vector<DiskEditor::Entry> DiskEditor::storedEntries(const Directory& dir) const {
    std::vector<Entry> out;
    const std::size_t halves = image_.sectorSize == 256 ? 2 : 1;
    for (int32_t k = 0; k < DIR_SECTORS; ++k) {
        const auto sec = image_.sector(dir.first + k);
        if (sec.empty()) break;
        for (std::size_t half = 0; half < halves; ++half)
            for (int32_t i = 0; i < ENTRIES_PER_SECTOR; ++i) {
                const auto e = sec.subspan(half * 128 + static_cast<std::size_t>(i) * ENTRY_BYTES);
                // A zero flag means two things. In the first half it ends the directory, so later
                // sectors are not read; in the second half it ends that half only, and the next
                // sector follows. Deleted entries do not stop the loop and are listed too, so
                // callers have to look at the flag.
                if (e[0] == 0) {
                    if (half == 0) return out;
                    break;
                }
                // Both halves of a sector produce the same slot numbers: in the second directory
                // sector each half gives 8 to 15. Only dosSlot, set below, tells them apart.
                Entry entry{dir, k * ENTRIES_PER_SECTOR + i, e[0], word(e, 1), word(e, 3), {}, ""};
                std::copy_n(e.begin() + 5, entry.name.size(), entry.name.begin());
                entry.path = joined(dir.path, displayName(entry.name));
                entry.dosSlot = half == 0;
                out.push_back(entry);
            }
    }
    return out;
}

// The sectors of e's chain that no other file holds: what deleting or replacing it frees.
std::vector<int32_t> DiskEditor::unsharedSectors(const Entry& e) const {
    // Counts holders with e itself left out. If e runs through 50, 51, 52 and another file joins
    // at 52, only 50 and 51 are returned, and the other file keeps its end.
    const std::vector<uint8_t> others = chainHolders(chainStarts(&e));
    std::vector<int32_t> out;
    for (int32_t s : chainOf(e))
        if (others[static_cast<std::size_t>(s)] == 0) out.push_back(s);
    return out;
}

// Follows the links from e.start and returns the sectors in chain order. It stops at link 0, at a
// number outside the disk and at a sector already visited, so a looped chain ends and no sector is
// listed twice.
std::vector<int32_t> DiskEditor::chainOf(const Entry& e) const {
    const uint8_t mask = linkMask(e.flag);
    std::vector<int32_t> chain;
    std::vector<bool> seen(static_cast<std::size_t>(image_.sectorCount) + 1, false);
    int32_t s = e.start;
    while (s >= 1 && s <= image_.sectorCount && !seen[static_cast<std::size_t>(s)]) {
        seen[static_cast<std::size_t>(s)] = true;
        chain.push_back(s);
        const auto sec = image_.sector(s);
        const std::size_t n = sec.size();
        // The link sits in the last three bytes whatever the sector size: high bits, low byte,
        // byte count. Where the mask keeps two bits, 0x16 and 0x0A give 2 * 256 + 10 = 522; the
        // upper bits of 0x16 are the file number.
        s = (sec[n - 3] & mask) * 256 + sec[n - 2];
    }
    return chain;
}

std::optional<DiskEditor::Entry> DiskEditor::find(const Directory& dir,
                                                  const AtariName& name) const {
    // Looks only at the slots in the first 128 bytes of each directory sector, so whatever it
    // returns can be written back by slot number.
    for (int32_t slot = 0; slot < DIR_ENTRIES; ++slot) {
        const auto sec = image_.sector(dir.first + slot / ENTRIES_PER_SECTOR);
        if (sec.empty()) return std::nullopt;
        const auto e =
            sec.subspan(static_cast<std::size_t>(slot % ENTRIES_PER_SECTOR) * ENTRY_BYTES);
        if (e[0] == 0) return std::nullopt;
        // Deleted and unknown entries are passed over, but the search goes on; only a zero flag
        // ends it.
        if (!isFileFlag(e[0]) && e[0] != DIRECTORY_FLAG) continue;
        AtariName stored{};
        // Folded to upper case for the comparison alone, so a name stored in lower case is found
        // as well. After a match the stored bytes are copied again, and the result carries the
        // name as it is on the disk.
        for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = upper(e[5 + i]);
        if (stored != name) continue;
        std::copy_n(e.begin() + 5, stored.size(), stored.begin());
        return Entry{
            dir, slot, e[0], word(e, 1), word(e, 3), stored, joined(dir.path, displayName(stored))};
    }
    return std::nullopt;
}

// Walks the path from the root. Each part but the last must be a directory; the last may be a file
// or a directory, and callers check which they got.
std::optional<DiskEditor::Entry> DiskEditor::locate(std::string_view path, EditError& error) const {
    const auto parts = components(path);
    if (parts.empty() || parts.size() > MAX_DEPTH) {
        error = {EditErrorKind::NotFound, std::string(path), 0, 0};
        return std::nullopt;
    }
    Directory dir{ROOT_FIRST, ""};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto name = typedName(parts[i]);
        const auto entry = name ? find(dir, *name) : std::nullopt;
        if (!entry) {
            // Names the path up to the part that failed: for A>B>C with B missing the error says
            // A>B. A part that is no valid name counts as not found.
            error = {EditErrorKind::NotFound, joined(dir.path, std::string(parts[i])), 0, 0};
            return std::nullopt;
        }
        if (i + 1 == parts.size()) return entry;
        const auto sub = directoryOf(*entry, error);
        if (!sub) return std::nullopt;
        dir = *sub;
    }
    return std::nullopt;
}

std::optional<DiskEditor::Directory> DiskEditor::directoryOf(const Entry& entry,
                                                             EditError& error) const {
    if (!entry.isDirectory()) {
        error = {EditErrorKind::NotADirectory, entry.path, 0, 0};
        return std::nullopt;
    }
    // All eight sectors must lie on the disk: with 720 sectors, 713 is the last start accepted.
    // Code that gets a Directory from here can address first + 0 to first + 7.
    if (entry.start < 1 || entry.start + DIR_SECTORS - 1 > image_.sectorCount) {
        error = {EditErrorKind::Damaged, entry.path, 0, 0};
        return std::nullopt;
    }
    return Directory{entry.start, entry.path};
}

std::optional<DiskEditor::Directory> DiskEditor::resolveDirectory(std::string_view path,
                                                                  EditError& error) const {
    // An empty path, or one made of separators only, means the root, which has no entry for
    // locate() to find.
    if (components(path).empty()) return Directory{ROOT_FIRST, ""};
    const auto entry = locate(path, error);
    if (!entry) return std::nullopt;
    return directoryOf(*entry, error);
}

// Takes the lowest slot that is deleted or never used, so gaps left by deleted files are filled
// before the directory grows. Nothing is returned when all 64 slots are taken.
std::optional<int32_t> DiskEditor::freeSlot(const Directory& dir) const {
    for (int32_t slot = 0; slot < DIR_ENTRIES; ++slot) {
        const auto sec = image_.sector(dir.first + slot / ENTRIES_PER_SECTOR);
        if (sec.empty()) return std::nullopt;
        const uint8_t flag = sec[static_cast<std::size_t>(slot % ENTRIES_PER_SECTOR) * ENTRY_BYTES];
        if (flag == 0 || flag == FLAG_DELETED) return slot;
    }
    return std::nullopt;
}

// A directory sector that a file's chain also runs through is that file's data too: a changed
// entry there could send the chain into other files' sectors. Such entries (and the slot after,
// which a filled never-used slot ends) are not written.
bool DiskEditor::entryWritable(const Directory& dir, int32_t slot) const {
    // The two slots can lie in different sectors: slot 7 is the last of the first sector and slot
    // 8 opens the second, so both are looked up. After slot 63 there is no next slot to check.
    for (const int32_t at : {slot, slot + 1}) {
        const int32_t s = dir.first + at / ENTRIES_PER_SECTOR;
        if (at < DIR_ENTRIES && s >= 1 && s < static_cast<int32_t>(crossed_.size()) &&
            crossed_[static_cast<std::size_t>(s)])
            return false;
    }
    return true;
}

// DOS numbers a file by its slot among the first halves of the directory sectors. Where an
// earlier 256-byte directory sector also holds entries in its second half (other writers put
// them there), readers count those too and the slot is no sure file number: nothing is added.
bool DiskEditor::numberedAsDosDoes(const Directory& dir, int32_t slot) const {
    if (image_.sectorSize != 256) return true;
    // Only sectors before the slot's own count, since entries in the second half of its own sector
    // come after it. For slot 10 that is the first sector alone; for slots 0 to 7 there is none to
    // check.
    for (int32_t k = 0; k < slot / ENTRIES_PER_SECTOR; ++k) {
        const auto sec = image_.sector(dir.first + k);
        if (sec.size() > 128 && sec[128] != 0) return false;
    }
    return true;
}

// Map and held_ change together here and in release(). Both live in memory; the image sees the
// change only at map_.write.
void DiskEditor::take(int32_t s) {
    map_.setFree(s, false);
    held_[static_cast<std::size_t>(s)] = FILE_DATA;
}

void DiskEditor::release(int32_t s) {
    // Only file data is given back. Directory and reserved sectors stay as they are, and a sector
    // released twice is ignored the second time.
    if (held_[static_cast<std::size_t>(s)] != FILE_DATA || !layout_.allocatable(s)) return;
    held_[static_cast<std::size_t>(s)] = NONE;
    map_.setFree(s, true);
    // Keeps usable sectors from ending up below the cursor, where the searches would not see them.
    cursor_ = std::min(cursor_, s);
}

// Gives out the lowest usable sectors in ascending order, with gaps where needed: with 4 and 6
// usable and 5 in use, a count of 2 returns 4 and 6 and leaves the cursor at 7. On a full disk the
// list is shorter than asked, so callers check hasFree() first.
std::vector<int32_t> DiskEditor::allocate(int32_t count) {
    std::vector<int32_t> out;
    int32_t s = cursor_;
    for (; s <= layout_.lastMapped() && static_cast<int32_t>(out.size()) < count; ++s)
        if (usable(s)) {
            out.push_back(s);
            take(s);
        }
    cursor_ = s;
    return out;
}

// Finds the lowest run of usable sectors without taking it. A sector in use resets the run; when
// the eighth sector in a row is 58, the start is 58 - 8 + 1 = 51.
std::optional<int32_t> DiskEditor::contiguous(int32_t count) const {
    int32_t run = 0;
    for (int32_t s = cursor_; s <= layout_.lastMapped(); ++s) {
        run = usable(s) ? run + 1 : 0;
        if (run == count) return s - count + 1;
    }
    return std::nullopt;
}

void DiskEditor::writeChain(const std::vector<int32_t>& sectors, int32_t slot,
                            std::span<const uint8_t> data) {
    // The last three bytes of each sector hold the link and the byte count, which leaves 125 or
    // 253 for data.
    const auto room = static_cast<std::size_t>(image_.sectorSize - 3);
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        auto sec = image_.sector(sectors[i]);
        std::fill(sec.begin(), sec.end(), 0);
        const std::size_t from = i * room;
        // Zero for an empty file, which still gets one sector with a byte count of 0. 300 bytes at
        // 125 per sector give counts of 125, 125 and 50.
        const std::size_t n = from < data.size() ? std::min(room, data.size() - from) : 0;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), n, sec.begin());
        // Link 0 ends the chain. For slot 5 and next sector 522, the two-bit form stores (5 << 2)
        // | 2 = 0x16 and then 0x0A, which chainOf() reads back as 522.
        const int32_t next = i + 1 < sectors.size() ? sectors[i + 1] : 0;
        // DOS 2: file number in bits 7-2, bits 9-8 of the next sector in bits 1-0.
        sec[room] = layout_.wholeLinks ? static_cast<uint8_t>(next >> 8)
                                       : static_cast<uint8_t>((slot << 2) | ((next >> 8) & 3));
        sec[room + 1] = static_cast<uint8_t>(next & 0xFF);
        sec[room + 2] = static_cast<uint8_t>(n);
    }
}

void DiskEditor::writeEntry(const Directory& dir, int32_t slot, uint8_t flag, int32_t count,
                            int32_t first, const AtariName& name) {
    auto sec = image_.sector(dir.first + slot / ENTRIES_PER_SECTOR);
    auto e =
        sec.subspan(static_cast<std::size_t>(slot % ENTRIES_PER_SECTOR) * ENTRY_BYTES, ENTRY_BYTES);
    // Has to come before the flag is written, since a zero there is the only sign that the slot
    // was never used. A deleted slot needs no new end: the entries after it are live.
    if (e[0] == 0) endDirectoryAfter(dir, slot);
    e[0] = flag;
    e[1] = static_cast<uint8_t>(count & 0xFF);
    e[2] = static_cast<uint8_t>(count >> 8);
    e[3] = static_cast<uint8_t>(first & 0xFF);
    e[4] = static_cast<uint8_t>(first >> 8);
    std::copy(name.begin(), name.end(), e.begin() + 5);
}

// A never-used slot ends the directory; on a damaged disk the slots after it may still hold
// old entries nobody sees. Filling the slot must not bring them back (a ghost file whose
// sectors the VTOC may have given to others), so the next slot becomes the end.
void DiskEditor::endDirectoryAfter(const Directory& dir, int32_t slot) {
    const int32_t next = slot + 1;
    // Slot 63 is the last one; a full directory ends by its size, not by a zero flag.
    if (next >= DIR_ENTRIES) return;
    auto sec = image_.sector(dir.first + next / ENTRIES_PER_SECTOR);
    if (sec.empty()) return;
    sec[static_cast<std::size_t>(next % ENTRIES_PER_SECTOR) * ENTRY_BYTES] = 0;
}

// Changes one byte and leaves count, start and name alone. The slot is taken to be in the first
// half of its sector, so this is for entries from find() or locate(), not for second-half ones
// from storedEntries().
void DiskEditor::setFlag(const Entry& e, uint8_t flag) {
    image_.sector(e.dir.first +
                  e.slot /
                      ENTRIES_PER_SECTOR)[static_cast<std::size_t>(e.slot % ENTRIES_PER_SECTOR) *
                                          ENTRY_BYTES] = flag;
}

// Every refusal comes before the first change, so an error leaves image and map as they were.
// After that the order is fixed: release the old sectors, allocate, write the chain, write the
// entry, write the map.
EditError DiskEditor::put(std::string_view dirPath, const AtariName& name,
                          std::span<const uint8_t> data, bool replace, EditDone* done) {
    if (!isDosName(name)) return {EditErrorKind::BadName, hostName(name), 0, 0};
    EditError error;
    const auto dir = resolveDirectory(dirPath, error);
    if (!dir) return error;
    if (const auto depth = static_cast<int32_t>(components(dirPath).size());
        depth > MAX_DIRECTORY_DEPTH)
        return {EditErrorKind::TooDeep, dir->path, depth, 0};
    const auto old = find(*dir, name);
    if (old && old->isDirectory()) return {EditErrorKind::IsADirectory, old->path, 0, 0};
    if (old && !replace) return {EditErrorKind::Exists, old->path, 0, 0};
    if (old && (old->flag & FLAG_LOCKED)) return {EditErrorKind::Locked, old->path, 0, 0};
    // A replaced file keeps its slot and with it the file number stored in its sectors.
    const auto slot = old ? std::optional<int32_t>(old->slot) : freeSlot(*dir);
    const std::string path = joined(dir->path, displayName(name));
    if (!slot) return {EditErrorKind::DirectoryFull, dir->path, 0, 0};
    if (!numberedAsDosDoes(*dir, *slot) || !entryWritable(*dir, *slot))
        return {EditErrorKind::Damaged, dir->path, 0, 0};
    const auto room = static_cast<std::size_t>(image_.sectorSize - 3);
    // Rounds up, with one sector as the least: 0 and 125 bytes need 1 sector of 125, 126 bytes
    // need 2.
    const auto needed =
        static_cast<int32_t>(std::max<std::size_t>(1, (data.size() + room - 1) / room));
    // What the old file would give back, worked out before anything is released. The conditions
    // are those of release(), so the number counted here is the number really freed.
    std::vector<int32_t> freed;
    if (old)
        for (int32_t s : unsharedSectors(*old))
            if (held_[static_cast<std::size_t>(s)] == FILE_DATA && layout_.allocatable(s))
                freed.push_back(s);
    const auto freedCount = static_cast<int32_t>(freed.size());
    // Only the difference must be free already: 10 sectors needed and 4 given back leaves 6 to
    // find.
    if (!hasFree(needed - freedCount)) {
        const int32_t available = freeSectors() + freedCount;
        // The error quotes DOS's own free count, floored at 0, and its last field tells whether
        // that differs from what the editor could really use.
        const int32_t reported = std::max(0, dosFreeSectors()) + freedCount;
        return {EditErrorKind::DiskFull, path, needed, reported, reported != available};
    }
    // Comes before allocate() so that the new file can use the old one's sectors, which a nearly
    // full disk may depend on.
    for (int32_t s : freed) release(s);
    const auto sectors = allocate(needed);
    writeChain(sectors, *slot, data);
    writeEntry(*dir, *slot, fileFlag(sectors), needed, sectors[0], name);
    map_.write(image_, false);
    // DOS's own write of DOS.SYS points its boot sectors at the file's first sector.
    if (dir->first == ROOT_FIRST && name == *typedName("DOS.SYS")) pointBootAtDosSys();
    if (done) *done = {path, needed, sectors[0], old.has_value()};
    return {};
}

EditError DiskEditor::remove(std::string_view path, EditDone* done) {
    EditError error;
    const auto e = locate(path, error);
    if (!e) return error;
    if (e->isDirectory()) return {EditErrorKind::IsADirectory, e->path, 0, 0};
    if (e->flag & FLAG_LOCKED) return {EditErrorKind::Locked, e->path, 0, 0};
    if (!entryWritable(e->dir, e->slot)) return {EditErrorKind::Damaged, e->path, 0, 0};
    // Sectors that another file also runs through stay in use.
    for (int32_t s : unsharedSectors(*e)) release(s);
    setFlag(*e, FLAG_DELETED);
    map_.write(image_, false);
    // The count is the one from the directory entry, not the number of sectors freed.
    if (done) *done = {e->path, e->count, e->start};
    return {};
}

EditError DiskEditor::rename(std::string_view path, const AtariName& newName, EditDone* done) {
    if (!isDosName(newName)) return {EditErrorKind::BadName, hostName(newName), 0, 0};
    EditError error;
    const auto e = locate(path, error);
    if (!e) return error;
    // The lock bit is tested for files only.
    if (!e->isDirectory() && (e->flag & FLAG_LOCKED)) return {EditErrorKind::Locked, e->path, 0, 0};
    if (!entryWritable(e->dir, e->slot)) return {EditErrorKind::Damaged, e->path, 0, 0};
    // A match in the entry's own slot is no conflict, so a name that differs only in case, or not
    // at all, is accepted.
    if (const auto other = find(e->dir, newName); other && other->slot != e->slot)
        return {EditErrorKind::Exists, other->path, 0, 0};
    // The slot stays the same, so the file number in the chain remains right, and neither chain
    // nor map has to be written.
    writeEntry(e->dir, e->slot, e->flag, e->count, e->start, newName);
    if (done) *done = {joined(e->dir.path, displayName(newName)), e->count, e->start};
    return {};
}

EditError DiskEditor::setLocked(std::string_view path, bool locked, EditDone* done) {
    EditError error;
    const auto e = locate(path, error);
    if (!e) return error;
    if (e->isDirectory()) return {EditErrorKind::IsADirectory, e->path, 0, 0};
    if (!entryWritable(e->dir, e->slot)) return {EditErrorKind::Damaged, e->path, 0, 0};
    // Only the lock bit changes: 0x42 to 0x62, 0x03 to 0x23, and back. Setting the state the file
    // already has succeeds and writes the same value.
    setFlag(*e, static_cast<uint8_t>(locked ? e->flag | FLAG_LOCKED : e->flag & ~FLAG_LOCKED));
    if (done) *done = {e->path, e->count, e->start};
    return {};
}

EditError DiskEditor::makeDirectory(std::string_view path, EditDone* done) {
    if (layout_.kind != DosKind::MyDos)
        return {EditErrorKind::NoSubdirectories, std::string(path), 0, 0};
    auto parts = components(path);
    if (parts.empty()) return {EditErrorKind::BadName, std::string(path), 0, 0};
    const auto name = typedName(parts.back());
    if (!name || !isDosName(*name))
        return {EditErrorKind::BadName, std::string(parts.back()), 0, 0};
    std::string parentPath;
    // Leaves a trailing ">" that components() drops; for a directory in the root the parent path
    // is empty.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parentPath += std::string(parts[i]) + ">";
    EditError error;
    const auto dir = resolveDirectory(parentPath, error);
    if (!dir) return error;
    // Counts the new directory itself, while put() counts only the directories above the file. A
    // file can therefore still go into a directory at the deepest level.
    if (const auto depth = static_cast<int32_t>(parts.size()); depth > MAX_DIRECTORY_DEPTH)
        return {EditErrorKind::TooDeep, joined(dir->path, displayName(*name)), depth, 0};
    if (const auto old = find(*dir, *name)) return {EditErrorKind::Exists, old->path, 0, 0};
    const auto slot = freeSlot(*dir);
    if (!slot) return {EditErrorKind::DirectoryFull, dir->path, 0, 0};
    if (!numberedAsDosDoes(*dir, *slot) || !entryWritable(*dir, *slot))
        return {EditErrorKind::Damaged, dir->path, 0, 0};
    const std::string full = joined(dir->path, displayName(*name));
    // The eight sectors must be adjacent, because a directory is addressed as its first sector
    // plus an offset and has no links. The disk can thus count as full here while enough single
    // sectors are free.
    const auto first = contiguous(DIR_SECTORS);
    if (!first) {
        const int32_t reported = std::max(0, dosFreeSectors());
        return {EditErrorKind::DiskFull, full, DIR_SECTORS, reported, reported != freeSectors()};
    }
    for (int32_t s = *first; s < *first + DIR_SECTORS; ++s) {
        auto sec = image_.sector(s);
        // Zeroed sectors make an empty directory: the flag of slot 0 is 0, which ends it at once.
        std::fill(sec.begin(), sec.end(), 0);
        map_.setFree(s, false);
        // SYSTEM rather than FILE_DATA, so that release() never gives a directory's sectors away
        // as part of a file.
        held_[static_cast<std::size_t>(s)] = SYSTEM;
    }
    writeEntry(*dir, *slot, DIRECTORY_FLAG, DIR_SECTORS, *first, *name);
    map_.write(image_, false);
    if (done) *done = {full, DIR_SECTORS, *first};
    return {};
}

EditError DiskEditor::removeDirectory(std::string_view path, EditDone* done) {
    EditError error;
    const auto e = locate(path, error);
    if (!e) return error;
    // Called for its checks only. It makes sure the entry is a directory with all eight sectors on
    // the disk, which the direct indexing below depends on.
    if (!directoryOf(*e, error)) return error;
    if (!entryWritable(e->dir, e->slot)) return {EditErrorKind::Damaged, e->path, 0, 0};
    for (int32_t slot = 0; slot < DIR_ENTRIES; ++slot) {
        const uint8_t flag = image_.sector(
            e->start +
            slot / ENTRIES_PER_SECTOR)[static_cast<std::size_t>(slot % ENTRIES_PER_SECTOR) *
                                       ENTRY_BYTES];
        if (flag == 0) break;
        // Any flag other than deleted counts as content, including flags that find() would pass
        // over.
        if (flag != FLAG_DELETED) return {EditErrorKind::NotEmpty, e->path, 0, 0};
    }
    for (int32_t s = e->start; s < e->start + DIR_SECTORS; ++s) {
        if (!layout_.allocatable(s)) continue;
        // Set directly because release() leaves SYSTEM sectors alone.
        held_[static_cast<std::size_t>(s)] = NONE;
        map_.setFree(s, true);
        cursor_ = std::min(cursor_, s);
    }
    setFlag(*e, FLAG_DELETED);
    map_.write(image_, false);
    if (done) *done = {e->path, e->count, e->start};
    return {};
}

}  // namespace korvel::disk::inline dos2

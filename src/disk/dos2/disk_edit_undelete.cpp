// Bringing a deleted file back: the entry made a file again and its sectors marked in use, only
// when every sector of its chain is still provably its own.
#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::disk::inline dos2 {

namespace {

constexpr uint8_t FLAG_DELETED = 0x80;
constexpr int32_t ENTRIES_PER_SECTOR = 8;
constexpr int32_t DIR_ENTRIES = 64;
constexpr std::size_t ENTRY_BYTES = 16;

}  // namespace

// The chain of `count` sectors from `start` when every one of them is free, held by nothing,
// carries file number `slot` (DOS 2 links), has a byte count that fits, and the last one ends
// the chain; empty otherwise.
std::vector<int32_t> DiskEditor::deletedChain(int32_t slot, int32_t start, int32_t count) const {
    const uint8_t mask = layout_.wholeLinks ? 255 : 3;
    const auto room = static_cast<std::size_t>(image_.sectorSize - 3);
    std::vector<int32_t> chain;
    std::vector<bool> seen(static_cast<std::size_t>(image_.sectorCount) + 1, false);
    for (int32_t s = start; static_cast<int32_t>(chain.size()) < count;) {
        if (s < 1 || s > image_.sectorCount || seen[static_cast<std::size_t>(s)] || !usable(s))
            return {};
        seen[static_cast<std::size_t>(s)] = true;
        const auto sec = image_.sector(s);
        if (!layout_.wholeLinks && (sec[room] >> 2) != slot) return {};
        if (sec[room + 2] > room) return {};
        chain.push_back(s);
        s = (sec[room] & mask) * 256 + sec[room + 1];
        const bool last = static_cast<int32_t>(chain.size()) == count;
        if (last != (s == 0)) return {};
    }
    return chain;
}

EditError DiskEditor::undelete(std::string_view dirPath, int32_t slot, const AtariName* newName,
                               EditDone* done) {
    EditError error;
    const auto dir = resolveDirectory(dirPath, error);
    if (!dir) return error;
    const std::string where = dir->path.empty() ? std::string(dirPath) : dir->path;
    if (slot < 0 || slot >= DIR_ENTRIES) return {EditErrorKind::NotFound, where, 0, 0};
    const auto sec = image_.sector(dir->first + slot / ENTRIES_PER_SECTOR);
    if (sec.empty()) return {EditErrorKind::NotFound, where, 0, 0};
    const auto e =
        sec.subspan(static_cast<std::size_t>(slot % ENTRIES_PER_SECTOR) * ENTRY_BYTES, ENTRY_BYTES);
    // A slot past the directory's end mark is no entry DOS would see.
    for (int32_t before = 0; before < slot; ++before) {
        const auto b = image_.sector(dir->first + before / ENTRIES_PER_SECTOR);
        if (b[static_cast<std::size_t>(before % ENTRIES_PER_SECTOR) * ENTRY_BYTES] == 0)
            return {EditErrorKind::NotFound, where, 0, 0};
    }
    if (e[0] != FLAG_DELETED) return {EditErrorKind::NotFound, where, 0, 0};
    AtariName name{};
    std::copy_n(e.begin() + 5, name.size(), name.begin());
    if (newName) name = *newName;
    const std::string path =
        dir->path.empty() ? displayName(name) : dir->path + ">" + displayName(name);
    if (!isDosName(name)) return {EditErrorKind::BadName, hostName(name), 0, 0};
    if (const auto other = find(*dir, name)) return {EditErrorKind::Exists, other->path, 0, 0};
    if (!numberedAsDosDoes(*dir, slot) || !entryWritable(*dir, slot))
        return {EditErrorKind::Damaged, path, 0, 0};
    const int32_t count = e[1] + 256 * e[2];
    const int32_t start = e[3] + 256 * e[4];
    const std::vector<int32_t> chain = deletedChain(slot, start, count);
    if (chain.empty()) return {EditErrorKind::Damaged, path, 0, 0};
    for (const int32_t s : chain) take(s);
    writeEntry(*dir, slot, fileFlag(chain), count, start, name);
    map_.write(image_, false);
    if (done) *done = {path, count, start};
    return {};
}

}  // namespace korvel::disk::inline dos2

// Reading every file of a disk with each sector read once (see shared_chain_reader.h).
#include "disk/dos2/shared_chain_reader.h"

#include <algorithm>

#include "disk/disk_internal.h"

namespace korvel::disk::inline dos2 {

namespace {

// A sector's bytes as the chain walk reads them: the byte count, cut to the data area, at least
// one byte.
void append(std::vector<uint8_t>& bytes, std::span<const uint8_t> sec) {
    const auto len = static_cast<int32_t>(sec.size());
    const int32_t count = std::max(1, std::min<int32_t>(sec[sec.size() - 1], len - 3));
    bytes.insert(bytes.end(), sec.begin(), sec.begin() + count);
}

}  // namespace

SharedRead SharedChainReader::read(const RawEntry& entry, int32_t index) {
    const uint8_t mask = linkMaskFor(disk_, entry.flag);
    std::vector<int32_t>& readBy = readBy_[mask == 255 ? 1 : 0];
    if (readBy.empty()) readBy.assign(static_cast<std::size_t>(std::max(disk_.SEK_MAX, 0)) + 1, -1);
    SharedRead r;
    int32_t s = entry.start;
    if (disk_.sector(s).empty()) {
        r.content.end = ChainEnd::BadStart;
        return r;
    }
    // The empty file DOS writes: one sector, no bytes (a sector read before is a cross-link).
    if (readBy[static_cast<std::size_t>(s)] < 0 && isEmptyFile(disk_, s, mask)) {
        readBy[static_cast<std::size_t>(s)] = index;
        return r;
    }
    while (s != 0) {
        const auto sec = disk_.sector(s);
        if (sec.empty()) {
            r.content.end = ChainEnd::Broken;
            break;
        }
        int32_t& by = readBy[static_cast<std::size_t>(s)];
        if (by == index) {
            r.content.end = ChainEnd::Looped;
            break;
        }
        if (by >= 0) {  // the bytes so far are the file's own; the rest is readRest's
            r.sharedFrom = s;
            r.sharedWith = by;
            break;
        }
        by = index;
        append(r.content.bytes, sec);
        s = (sec[sec.size() - 3] & mask) * 256 + sec[sec.size() - 2];
    }
    return r;
}

bool SharedChainReader::readRest(const RawEntry& entry, int32_t index, SharedRead& r,
                                 int64_t limit) {
    const uint8_t mask = linkMaskFor(disk_, entry.flag);
    const std::vector<int32_t>& readBy = readBy_[mask == 255 ? 1 : 0];
    if (restBy_.empty()) restBy_.assign(readBy.size(), -1);
    const std::size_t own = r.content.bytes.size();
    r.content.end = ChainEnd::Normal;
    for (int32_t s = r.sharedFrom; s != 0;) {
        const auto sec = disk_.sector(s);
        if (sec.empty()) {
            r.content.end = ChainEnd::Broken;
            break;
        }
        int32_t& by = restBy_[static_cast<std::size_t>(s)];
        if (by == index || readBy[static_cast<std::size_t>(s)] == index) {
            r.content.end = ChainEnd::Looped;
            break;
        }
        by = index;
        append(r.content.bytes, sec);
        if (static_cast<int64_t>(r.content.bytes.size() - own) > limit) {
            r.content.bytes.resize(own + static_cast<std::size_t>(limit));
            return false;
        }
        s = (sec[sec.size() - 3] & mask) * 256 + sec[sec.size() - 2];
    }
    return true;
}

}  // namespace korvel::disk::inline dos2

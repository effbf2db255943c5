// The plain view of a protected disk and the protection it leaves out.
#include "disk/containers/protected_image.h"

#include <algorithm>
#include <functional>

namespace korvel::disk::inline containers {

namespace {

// Lays the many recordings of each sector out as one flat sector array, and keeps the sectors that
// are not a single good copy in a map beside it. plainView fills that map; the Protection queries
// then filter it through sectorsWhere, whose results ascend because the map is ordered by sector
// number. The lists can overlap, as one sector may have several copies with different flags.
std::vector<int32_t> sectorsWhere(const Protection& p,
                                  const std::function<bool(const std::vector<SectorCopy>&)>& test) {
    std::vector<int32_t> out;
    for (const auto& [number, copies] : p.sectors)
        if (test(copies)) out.push_back(number);
    return out;
}

// False for an empty list, so a sector without copies is left out of the CRC, weak and other-error
// lists.
bool anyCopy(const std::vector<SectorCopy>& copies,
             const std::function<bool(const SectorCopy&)>& test) {
    return std::any_of(copies.begin(), copies.end(), test);
}

}  // namespace

std::vector<int32_t> Protection::missing() const {
    // A sector whose every header was found without its data is as missing as one never found.
    return sectorsWhere(*this, [](const auto& copies) {
        // all_of is true for an empty list, which covers sectors never found; one copy with data
        // keeps a sector out.
        return std::all_of(copies.begin(), copies.end(),
                           [](const SectorCopy& c) { return (c.status & FDC_NOT_FOUND) != 0; });
    });
}

std::vector<int32_t> Protection::duplicated() const {
    return sectorsWhere(*this, [](const auto& copies) { return copies.size() > 1; });
}

// One flagged copy is enough, even when another copy is good and is the one shown.
std::vector<int32_t> Protection::crcErrors() const {
    return sectorsWhere(*this, [](const auto& copies) {
        return anyCopy(copies, [](const SectorCopy& c) { return (c.status & FDC_CRC_ERROR) != 0; });
    });
}

std::vector<int32_t> Protection::weak() const {
    return sectorsWhere(*this, [](const auto& copies) {
        return anyCopy(copies,
                       [](const SectorCopy& c) { return c.weak || (c.status & FDC_DELETED) != 0; });
    });
}

std::vector<int32_t> Protection::otherErrors() const {
    // The mask is 0xC7, the complement of 0x38: status 0x04 (lost data) matches, 0x10 does not.
    constexpr uint8_t OTHER = static_cast<uint8_t>(~(FDC_CRC_ERROR | FDC_DELETED | FDC_NOT_FOUND));
    return sectorsWhere(*this, [](const auto& copies) {
        return anyCopy(copies, [](const SectorCopy& c) { return (c.status & OTHER) != 0; });
    });
}

ProtectedImage plainView(int32_t sectorSize, std::vector<std::vector<SectorCopy>> copies) {
    ProtectedImage image;
    image.sectorSize = sectorSize;
    image.sectorCount = static_cast<int32_t>(copies.size());
    const auto size = static_cast<std::size_t>(sectorSize);
    // Zero-filled first, so sectors without data and the tails of short copies read as zeros: 100
    // bytes in a 128-byte sector leave 28 zeros.
    image.records.assign(copies.size() * size, 0);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        std::vector<SectorCopy>& all = copies[i];
        if (all.empty()) {
            image.protection.sectors[static_cast<int32_t>(i + 1)] = {};
            continue;
        }
        // The first good copy, else the first one read at all; zeros for a sector never found.
        auto shown = std::find_if(all.begin(), all.end(), [](const auto& c) { return c.good(); });
        // No good copy: a copy read with an error still beats zeros.
        if (shown == all.end())
            shown = std::find_if(all.begin(), all.end(),
                                 [](const auto& c) { return (c.status & FDC_NOT_FOUND) == 0; });
        if (shown != all.end())
            std::copy_n(shown->data.begin(), std::min(size, shown->data.size()),
                        image.records.begin() + static_cast<std::ptrdiff_t>(i * size));
        // The move comes after the copying because `shown` points into `all`. A single good copy
        // is not recorded, which leaves the map empty for an ordinary disk.
        if (all.size() > 1 || !all.front().good())
            image.protection.sectors[static_cast<int32_t>(i + 1)] = std::move(all);
    }
    return image;
}

}  // namespace korvel::disk::inline containers

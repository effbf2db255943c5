// ATX images: a header, then one record per track with its sector headers as the drive found
// them (number, controller status, position, where the data lies) and the sectors' bytes.
#include <algorithm>
#include <cstdint>

#include "disk/containers/protected_image.h"

namespace korvel::disk::inline containers {

namespace {

constexpr std::size_t FILE_HEADER = 48;
constexpr std::size_t TRACK_HEADER = 24;
constexpr std::size_t CHUNK_HEADER = 8;
constexpr std::size_t SECTOR_HEADER = 8;
constexpr int32_t TRACKS = 40;
constexpr uint8_t CHUNK_WEAK = 0x10;  // weak bits from an offset of one sector on
// More records than any disk has tracks: a file whose records never end stops here.
constexpr int MAX_RECORDS = 4 * TRACKS;

struct Geometry {
    int32_t sectorsPerTrack;
    int32_t sectorSize;
};

// Byte 18 of the header: 0 single (18 x 128 a track), 1 enhanced (26 x 128), 2 double (18 x 256).
constexpr Geometry GEOMETRIES[] = {{18, 128}, {26, 128}, {18, 256}};

uint32_t le16(std::span<const uint8_t> b, std::size_t at) {
    return b[at] | uint32_t{b[at + 1]} << 8;
}

uint32_t le32(std::span<const uint8_t> b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Reads one track record (`rec`, the record's bytes) into the copies of its sectors.
void readTrack(std::span<const uint8_t> rec, const Geometry& g,
               std::vector<std::vector<SectorCopy>>& copies) {
    const uint32_t track = rec[8];
    if (track >= TRACKS) return;
    const std::size_t headers = le16(rec, 10);
    const std::size_t list = le32(rec, 20);
    if (list > rec.size() || rec.size() - list < CHUNK_HEADER) return;
    const std::size_t first = list + CHUNK_HEADER;
    const std::size_t fit = (rec.size() - first) / SECTOR_HEADER;
    const std::size_t count = std::min(headers, fit);
    const auto size = static_cast<std::size_t>(g.sectorSize);
    // Where each header's copy went (sector slot, copy), so that a weak-bits chunk can mark it.
    constexpr std::size_t NOWHERE = SIZE_MAX;
    std::vector<std::pair<std::size_t, std::size_t>> placed(count, {NOWHERE, 0});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t h = first + i * SECTOR_HEADER;
        const int32_t number = rec[h];
        if (number < 1 || number > g.sectorsPerTrack) continue;
        SectorCopy copy;
        copy.status = rec[h + 1];
        const std::size_t data = le32(rec, h + 4);
        // A sector whose header was found without its data has no bytes to read.
        if ((copy.status & FDC_NOT_FOUND) == 0 && data <= rec.size() && rec.size() - data >= size)
            copy.data.assign(rec.begin() + static_cast<std::ptrdiff_t>(data),
                             rec.begin() + static_cast<std::ptrdiff_t>(data + size));
        else
            copy.data.assign(size, 0);
        const auto sector = static_cast<std::size_t>(track * g.sectorsPerTrack + number - 1);
        copies[sector].push_back(std::move(copy));
        placed[i] = {sector, copies[sector].size() - 1};
    }
    // Chunks after the sector list: weak bits name the sector by its header's index.
    std::size_t at = list + std::max<std::size_t>(le32(rec, list), CHUNK_HEADER);
    for (int n = 0; n < 256 && at <= rec.size() && rec.size() - at >= CHUNK_HEADER; ++n) {
        const std::size_t length = le32(rec, at);
        if (length < CHUNK_HEADER) break;
        const std::size_t index = rec[at + 5];
        if (rec[at + 4] == CHUNK_WEAK && index < count && placed[index].first != NOWHERE)
            copies[placed[index].first][placed[index].second].weak = true;
        at += length;
    }
}

}  // namespace

ProtectedRead readAtx(std::span<const uint8_t> file) {
    ProtectedRead out;
    if (file.size() < 4 || !std::equal(file.begin(), file.begin() + 4, "AT8X")) {
        out.fault = ProtectedFault::NotThisFormat;
        return out;
    }
    if (file.size() < FILE_HEADER) {
        out.fault = ProtectedFault::Damaged;
        out.detail = "header cut short";
        return out;
    }
    const uint8_t density = file[18];
    if (density >= std::size(GEOMETRIES)) {
        out.fault = ProtectedFault::Damaged;
        out.detail = "unknown density " + std::to_string(density);
        return out;
    }
    const Geometry g = GEOMETRIES[density];
    std::vector<std::vector<SectorCopy>> copies(
        static_cast<std::size_t>(TRACKS * g.sectorsPerTrack));
    std::size_t at = le32(file, 28);
    int tracks = 0;
    for (int n = 0; n < MAX_RECORDS && at <= file.size() && file.size() - at >= TRACK_HEADER; ++n) {
        const std::size_t length = le32(file, at);
        if (length < TRACK_HEADER || length > file.size() - at) break;
        const std::span<const uint8_t> rec = file.subspan(at, length);
        if (le16(rec, 4) == 0) {
            readTrack(rec, g, copies);
            ++tracks;
        }
        at += length;
    }
    if (tracks == 0) {
        out.fault = ProtectedFault::Damaged;
        out.detail = "no track record";
        return out;
    }
    out.image = plainView(g.sectorSize, std::move(copies));
    return out;
}

}  // namespace korvel::disk::inline containers

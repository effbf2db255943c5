/*
 * Builds ATX and PRO images with protection traits from flat records, where sector n starts at (n
 * - 1) * size. The sets in DiskProtection use the same disk-wide numbers, counted from 1. atxBytes
 * groups the sectors into tracks, which atxTrack lays out, and leaves missing ones out altogether.
 * proBytes keeps one fixed-size record per sector, expresses faults in its status byte and puts
 * second copies behind the regular records. atrRecords produces such flat records from an ATR
 * file, together with the size and count the builders take.
 */
#include "support/protected_images.h"

#include <algorithm>

namespace korvel::test {

namespace {

constexpr uint32_t TURN = 26042;  // angular units of one revolution
constexpr std::size_t TRACK_HEADER = 32;

// Stores the low byte first and overwrites bytes that must already exist; the vector is not grown.
void put16(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// `number` counts from 1 within the track and may occur twice when a sector is duplicated. `data`
// must hold exactly one sector, because atxTrack gives each entry a slot of fixed size.
struct AtxSector {
    int32_t number;
    uint8_t status;
    bool weak;
    std::vector<uint8_t> data;
};

// Sector 3 at 128 bytes is the range 256 to 383; `records` must reach that far.
std::vector<uint8_t> sectorBytes(std::span<const uint8_t> records, int32_t size, int32_t n) {
    const auto at = static_cast<std::size_t>((n - 1) * size);
    return {records.begin() + static_cast<std::ptrdiff_t>(at),
            records.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(size))};
}

// Lays out the header, the sector list, the data chunk, one 8-byte chunk per weak sector and a
// closing chunk. For 18 sectors of 128 bytes with one weak, the list is at 32, the data chunk at
// 184, its bytes at 192, the weak chunk at 2496 and the end at 2512.
std::vector<uint8_t> atxTrack(int32_t track, const std::vector<AtxSector>& sectors, int32_t size) {
    const std::size_t n = sectors.size();
    const std::size_t list = TRACK_HEADER;
    const std::size_t listBytes = 8 + 8 * n;
    const std::size_t dataChunk = list + listBytes;
    const std::size_t data = dataChunk + 8;
    const std::size_t weakChunks = static_cast<std::size_t>(
        std::count_if(sectors.begin(), sectors.end(), [](auto& s) { return s.weak; }));
    // The last 8 bytes stay zero: a chunk of length 0 ends the chunk list.
    const std::size_t end = data + n * static_cast<std::size_t>(size) + 8 * weakChunks + 8;
    std::vector<uint8_t> rec(end, 0);
    put32(rec, 0, static_cast<uint32_t>(end));
    rec[8] = static_cast<uint8_t>(track);
    put16(rec, 10, static_cast<uint32_t>(n));
    put32(rec, 20, static_cast<uint32_t>(list));
    put32(rec, list, static_cast<uint32_t>(listBytes));
    rec[list + 4] = 1;  // sector list
    // The length includes the chunk's own 8-byte header; its type byte stays 0.
    put32(rec, dataChunk, static_cast<uint32_t>(8 + n * static_cast<std::size_t>(size)));
    std::size_t weakAt = data + n * static_cast<std::size_t>(size);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t h = list + 8 + 8 * i;
        const std::size_t at = data + i * static_cast<std::size_t>(size);
        rec[h] = static_cast<uint8_t>(sectors[i].number);
        rec[h + 1] = sectors[i].status;
        // Spreads the sectors evenly over one turn: with 18 of them the second is at 1446 and the
        // last at 24595. A duplicate thus gets its own angle, right after the first copy.
        put16(rec, h + 2, static_cast<uint32_t>(i * TURN / std::max<std::size_t>(n, 1)));
        // The offset counts from the start of this track record, not of the file.
        put32(rec, h + 4, static_cast<uint32_t>(at));
        std::copy(sectors[i].data.begin(), sectors[i].data.end(),
                  rec.begin() + static_cast<std::ptrdiff_t>(at));
        if (sectors[i].weak) {
            put32(rec, weakAt, 8);
            rec[weakAt + 4] = 0x10;
            // This is the index in the sector list, not the sector number; the two drift apart
            // once sectors are missing or duplicated.
            rec[weakAt + 5] = static_cast<uint8_t>(i);
            put16(rec, weakAt + 6, static_cast<uint32_t>(size / 2));
            weakAt += 8;
        }
    }
    return rec;
}

}  // namespace

std::vector<uint8_t> atxBytes(int32_t sectorSize, int32_t count, std::span<const uint8_t> records,
                              const DiskProtection& p) {
    // Both layouts come to 40 tracks: 1040 / 26 and 720 / 18.
    const int32_t perTrack = count == 1040 ? 26 : 18;
    std::vector<uint8_t> out(48, 0);
    std::copy_n("AT8X", 4, out.begin());
    out[4] = 1;
    out[18] = count == 1040 ? 1 : sectorSize == 256 ? 2 : 0;
    put32(out, 28, 48);
    for (int32_t track = 0; track < count / perTrack; ++track) {
        std::vector<AtxSector> sectors;
        for (int32_t s = 1; s <= perTrack; ++s) {
            const int32_t n = track * perTrack + s;
            // Skips the duplicate as well, so a missing sector has no copy at all on the track.
            if (p.missing.count(n)) continue;
            const uint8_t status = p.crcError.count(n) ? 0x08 : 0;
            sectors.push_back(
                {s, status, p.weak.count(n) > 0, sectorBytes(records, sectorSize, n)});
            if (const auto dup = p.duplicate.find(n); dup != p.duplicate.end()) {
                std::vector<uint8_t> second = dup->second;
                // Pads or cuts the copy to the slot size; a longer one would overwrite the data
                // that follows.
                second.resize(static_cast<std::size_t>(sectorSize), 0);
                sectors.push_back({s, 0, false, second});
            }
        }
        const std::vector<uint8_t> rec = atxTrack(track, sectors, sectorSize);
        out.insert(out.end(), rec.begin(), rec.end());
    }
    // The file size is known only after the last track, so it is filled in here.
    put32(out, 32, static_cast<uint32_t>(out.size()));
    return out;
}

std::vector<uint8_t> proBytes(int32_t count, std::span<const uint8_t> records,
                              const DiskProtection& p) {
    // 12 bytes of record header and 128 of data: sector 1 has its record at 16 and its data at 28.
    constexpr std::size_t RECORD = 140;
    const std::size_t total = static_cast<std::size_t>(count) + p.duplicate.size();
    std::vector<uint8_t> out(16 + total * RECORD, 0);
    // The record count is stored high byte first, unlike the ATX fields: 720 becomes 02 D0.
    out[0] = static_cast<uint8_t>(total >> 8);
    out[1] = static_cast<uint8_t>(total);
    out[2] = 'P';
    out[3] = '2';
    std::size_t extra = 0;
    // `index` counts from 1. Short data leaves zeros behind it, data over 128 bytes is cut, and
    // the returned position lets the caller add the duplicate fields.
    const auto record = [&](std::size_t index, uint8_t status, std::span<const uint8_t> data) {
        const std::size_t at = 16 + (index - 1) * RECORD;
        out[at] = 0x10;
        out[at + 1] = status;
        out[at + 2] = 0xE0;
        std::copy_n(data.begin(), std::min<std::size_t>(128, data.size()),
                    out.begin() + static_cast<std::ptrdiff_t>(at + 12));
        return at;
    };
    // A sector in several sets gets one status: missing wins over CRC error, and that over weak.
    // Even a missing sector keeps its record, since the position alone gives the sector number.
    for (int32_t n = 1; n <= count; ++n) {
        // The drive status is stored inverted: 0xF7 is a CRC error, 0xEF record not found.
        const uint8_t status = p.missing.count(n)    ? 0xEF
                               : p.crcError.count(n) ? 0xF7
                               : p.weak.count(n)     ? 0xDF
                                                     : 0xFF;
        const std::vector<uint8_t> data = sectorBytes(records, 128, n);
        const std::size_t at = record(static_cast<std::size_t>(n), status, data);
        if (const auto dup = p.duplicate.find(n); dup != p.duplicate.end()) {
            // The first duplicate of a 720-sector disk goes to record 721, and byte 7 of the
            // original's record holds 1 to lead there.
            ++extra;
            out[at + 5] = 1;
            out[at + 7] = static_cast<uint8_t>(extra);
            record(static_cast<std::size_t>(count) + extra, 0xFF, dup->second);
        }
    }
    return out;
}

std::vector<uint8_t> atrRecords(std::span<const uint8_t> atr, int32_t& sectorSize, int32_t& count) {
    sectorSize = atr[4] | atr[5] << 8;
    const std::span<const uint8_t> body = atr.subspan(16);
    // Three boot sectors of 128 bytes are 384, which leaves 128 over a multiple of 256. A body of
    // 183936 bytes gives 3 + 183552 / 256 = 720 sectors.
    const bool shortBoot = sectorSize == 256 && body.size() % 256 == 128;
    count = static_cast<int32_t>(shortBoot ? 3 + (body.size() - 384) / 256
                                           : body.size() / static_cast<std::size_t>(sectorSize));
    std::vector<uint8_t> records(static_cast<std::size_t>(count * sectorSize), 0);
    std::size_t from = 0;
    for (int32_t n = 1; n <= count; ++n) {
        // The source advances by the stored size, the target by the full one: short boot sector 2
        // is read at 128 and written at 256, and the rest of its slot stays zero.
        const std::size_t stored = shortBoot && n <= 3 ? 128 : static_cast<std::size_t>(sectorSize);
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(from), stored,
                    records.begin() + static_cast<std::ptrdiff_t>((n - 1) * sectorSize));
        from += stored;
    }
    return records;
}

}  // namespace korvel::test

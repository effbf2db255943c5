// PRO images: a 16-byte header, then one record per sector (12 bytes of drive status and copy
// links, 128 bytes of data); records past the disk's sectors are extra copies of earlier ones.
#include <algorithm>

#include "disk/containers/protected_image.h"

namespace korvel::disk::inline containers {

namespace {

constexpr std::size_t FILE_HEADER = 16;
constexpr std::size_t RECORD_HEADER = 12;
constexpr std::size_t SECTOR_BYTES = 128;
constexpr std::size_t RECORD = RECORD_HEADER + SECTOR_BYTES;
constexpr std::size_t MAX_COPIES = 4;
constexpr uint8_t GOOD = 0xFF;  // byte 1 of a record: the drive's status, all bits set when good

SectorCopy copyOf(std::span<const uint8_t> file, std::size_t record) {
    const std::size_t at = FILE_HEADER + (record - 1) * RECORD;
    SectorCopy copy;
    // The drive status is stored inverted: a cleared bit is the condition (0xF7: CRC error).
    const uint8_t status = file[at + 1];
    if (status != GOOD) copy.status = static_cast<uint8_t>(~status);
    copy.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + RECORD_HEADER),
                     file.begin() + static_cast<std::ptrdiff_t>(at + RECORD));
    return copy;
}

}  // namespace

ProtectedRead readPro(std::span<const uint8_t> file) {
    ProtectedRead out;
    if (file.size() < FILE_HEADER || file[2] != 'P') {
        out.fault = ProtectedFault::NotThisFormat;
        return out;
    }
    const std::size_t records = std::size_t{file[0]} << 8 | file[1];
    if ((file.size() - FILE_HEADER) / RECORD < records || records == 0) {
        out.fault = ProtectedFault::Damaged;
        out.detail = "holds fewer records than its header says";
        return out;
    }
    // Sectors 1-720 come first, 1-1040 when the file holds that many records.
    const std::size_t sectors = records >= 1040 ? 1040 : 720;
    std::vector<std::vector<SectorCopy>> copies(sectors);
    for (std::size_t s = 1; s <= std::min(sectors, records); ++s) {
        copies[s - 1].push_back(copyOf(file, s));
        const std::size_t at = FILE_HEADER + (s - 1) * RECORD;
        const std::size_t extra = std::min<std::size_t>(file[at + 5], MAX_COPIES);
        for (std::size_t k = 1; k <= extra; ++k) {
            const std::size_t record = sectors + file[at + 6 + k];
            if (record > sectors && record <= records)
                copies[s - 1].push_back(copyOf(file, record));
        }
    }
    out.image = plainView(static_cast<int32_t>(SECTOR_BYTES), std::move(copies));
    return out;
}

}  // namespace korvel::disk::inline containers

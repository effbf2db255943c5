// The Atari DOS 2 directory with MyDOS subdirectories: listing one level into ALISTE, sorting,
// the free-sector count of the VTOC and the path stack STAPEL.
#include <algorithm>
#include <array>

#include "common/charsets.h"
#include "disk/disk_internal.h"

namespace korvel::disk {

namespace {
// Flags listed as files: DOS 2 in use (0x42), open (0x43), locked (0x62), DOS 2.5 files
// (0x03, 0x23), and the same with MyDOS's plain-link bit 0x04.
constexpr std::array<uint8_t, 10> FILE_FLAGS = {0x42, 0x43, 0x62, 0x03, 0x23,
                                                0x46, 0x47, 0x66, 0x07, 0x27};
constexpr std::size_t ENTRY = 16;
constexpr std::size_t HALF = 128;  // 8 entries

enum class Scan { Go, Stop };

std::string displayName(std::span<const uint8_t> entry, uint8_t flag) {
    std::string raw(reinterpret_cast<const char*>(entry.data()) + 5, 11);
    std::string name = common::KONVTEXT(raw);
    if (name[0] == ' ') return name + " ";
    if (flag == DIRECTORY_FLAG) return name + ">";
    return name.substr(0, 8) + "." + name.substr(8, 3);
}

// Byte-wise comparison as unsigned values; a prefix sorts first.
bool bytesLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    });
}

uint16_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] + 256 * b[at + 1]);
}
}  // namespace

bool isFileFlag(uint8_t flag) {
    return std::find(FILE_FLAGS.begin(), FILE_FLAGS.end(), flag) != FILE_FLAGS.end();
}

void AtariDisk::APUFFERCLEAR() {
    for (auto& row : ALISTE) {
        row.NR = 0;
        row.NAME.clear();
    }
    listedMax_ = -1;
}

void AtariDisk::rootLevel() {
    STX = 0;
    STAPEL[0] = SUBDIR{"", ROOT_DIR_SIZE, ROOT_DIR_SECTOR, 0, 0};
}

bool AtariDisk::enterSubdirectory(const AFILES& entry) {
    if (entry.ATTR != DIRECTORY_FLAG || STX < 0 || STX >= STAPEL_LEVELS - 1) return false;
    ++STX;
    STAPEL[static_cast<std::size_t>(STX)] = SUBDIR{entry.NAME, entry.SIZE, entry.SECT, 0, 0};
    return true;
}

void AtariDisk::leaveSubdirectory() {
    if (STX > 0) --STX;
}

int32_t AtariDisk::ATLISTE() {
    listTruncated = false;
    listedMax_ = -1;
    if (STX < 0 || STX >= STAPEL_LEVELS) return -1;
    const SUBDIR& level = STAPEL[static_cast<std::size_t>(STX)];
    int32_t count = 0;
    // One block of 8 entries; Stop at a zero flag (end of directory) or a full table.
    auto scanHalf = [&](std::span<const uint8_t> half) {
        for (std::size_t e = 0; e < HALF / ENTRY; ++e) {
            auto entry = half.subspan(e * ENTRY, ENTRY);
            uint8_t flag = entry[0];
            if (flag == 0) return Scan::Stop;
            if (!isFileFlag(flag) && flag != DIRECTORY_FLAG) continue;
            if (count == ALISTE_ROWS) {
                listTruncated = true;
                return Scan::Stop;
            }
            AFILES& row = ALISTE[static_cast<std::size_t>(count)];
            row.NR = static_cast<uint8_t>(count);
            row.ATTR = flag;
            row.SIZE = word(entry, 1);
            row.SECT = word(entry, 3);
            row.NAME = displayName(entry, flag);
            ++count;
        }
        return Scan::Go;
    };
    for (int64_t i = 0; i < level.SIZE; ++i) {
        // A directory sector outside the disk (a damaged entry) ends the listing.
        auto sec = sector(static_cast<int32_t>(std::min<int64_t>(level.SECT + i, INT32_MAX)));
        if (sec.empty() || scanHalf(sec.first(HALF)) == Scan::Stop) break;
        // DOS 2.0D and MyDOS use only the first half of a 256-byte directory sector; a second
        // half is read when it holds entries, and a zero first flag there ends only this sector.
        if (sec.size() > HALF && sec[HALF] != 0 && scanHalf(sec.subspan(HALF, HALF)) == Scan::Stop)
            break;
    }
    listedMax_ = count - 1;
    return count - 1;
}

void AtariDisk::ATSORT(int32_t MAX) {
    MAX = std::min(MAX, ALISTE_ROWS - 1);
    auto less = [this](const AFILES& a, const AFILES& b) {
        switch (SRT) {
            case 1:
                return bytesLess(a.NAME, b.NAME);
            case 2:
                return bytesLess(a.EXT(), b.EXT());
            default:
                return a.NR < b.NR;
        }
    };
    // Selection sort with a strict comparison: the first of equal keys wins each pass.
    for (int32_t p = 0; p < MAX; ++p) {
        int32_t m = p;
        for (int32_t q = p + 1; q <= MAX; ++q)
            if (less(ALISTE[static_cast<std::size_t>(q)], ALISTE[static_cast<std::size_t>(m)]))
                m = q;
        std::swap(ALISTE[static_cast<std::size_t>(p)], ALISTE[static_cast<std::size_t>(m)]);
    }
}

int32_t AtariDisk::ATFREI() {
    // DOS 2 VTOC: free-sector count at bytes 3-4 of sector 360.
    auto vtoc = sector(VTOC_SECTOR);
    return vtoc.empty() ? 0 : word(vtoc, 3);
}

}  // namespace korvel::disk

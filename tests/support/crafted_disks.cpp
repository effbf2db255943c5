// The crafted disks of crafted_disks.h, written sector by sector (the builder's allocator is
// far too slow for half a million entries).
#include "support/crafted_disks.h"

#include <algorithm>
#include <deque>
#include <string>

namespace korvel::test {

namespace {

constexpr int32_t ROOT = 361;
constexpr int32_t FIRST_SUBDIRECTORY = 369;
constexpr int32_t DIRECTORY_SECTORS = 8;
constexpr int32_t ENTRIES_PER_SECTOR = 8;  // MyDOS uses the first 128 bytes of a sector
constexpr uint8_t SUBDIRECTORY_FLAG = 0x10;
constexpr uint8_t MYDOS_FILE_FLAG = 0x46;

// Slot 10 lands in the directory's second sector (10 / 8 = 1) at byte 32 (10 % 8 * 16). Count and
// start are stored low byte first, and the name is cut or space-filled to the 11 bytes that
// remain.
void putEntry(DiskImageBuilder& b, int32_t dir, int32_t slot, uint8_t flag, uint16_t count,
              uint16_t start, const std::string& name11) {
    auto& sec = b.sector(dir + slot / ENTRIES_PER_SECTOR);
    const auto at = static_cast<std::size_t>(slot % ENTRIES_PER_SECTOR) * 16;
    sec[at] = flag;
    sec[at + 1] = static_cast<uint8_t>(count);
    sec[at + 2] = static_cast<uint8_t>(count >> 8);
    sec[at + 3] = static_cast<uint8_t>(start);
    sec[at + 4] = static_cast<uint8_t>(start >> 8);
    std::string padded = name11;
    padded.resize(11, ' ');
    std::copy(padded.begin(), padded.end(), sec.begin() + static_cast<std::ptrdiff_t>(at) + 5);
}

}  // namespace

// Needs at least 368 sectors: all 64 root slots are written, and sector() throws past the end. The
// builder's record of used sectors stays untouched, so a later addFile would take sector 4 and
// overwrite the chain.
DiskImageBuilder sharedChainDisk(int32_t sectors, int32_t directories) {
    DiskImageBuilder b(sectors, 256);
    for (int32_t s = 4; s <= sectors; ++s) {
        const int32_t next = s == sectors ? 0 : s + 1;
        auto& sec = b.sector(s);
        // The link lies in bytes 253-255, past the 128 bytes that hold entries, so the chain can
        // run through directory sectors without either overwriting the other.
        sec[253] = static_cast<uint8_t>(next >> 8);
        sec[254] = static_cast<uint8_t>(next);
        sec[255] = 253;
    }
    const auto chain = static_cast<uint16_t>(std::min(sectors - 3, 65535));
    const int32_t slots = DIRECTORY_SECTORS * ENTRIES_PER_SECTOR;
    std::deque<int32_t> queue = {ROOT};
    int32_t made = 0;
    while (!queue.empty()) {
        const int32_t dir = queue.front();
        queue.pop_front();
        for (int32_t slot = 0; slot < slots; ++slot) {
            // The first subdirectory starts at 369, the second at 377. Once the limit or the
            // disk's end is reached nothing more is queued, and the outer loop drains.
            const int32_t first = FIRST_SUBDIRECTORY + made * DIRECTORY_SECTORS;
            if (made < directories && first + DIRECTORY_SECTORS - 1 <= sectors) {
                putEntry(b, dir, slot, SUBDIRECTORY_FLAG, DIRECTORY_SECTORS,
                         static_cast<uint16_t>(first), "D" + std::to_string(slot));
                queue.push_back(first);
                ++made;
                continue;
            }
            std::string name = "F" + std::to_string(slot);
            name.resize(8, ' ');
            putEntry(b, dir, slot, MYDOS_FILE_FLAG, chain, 4, name + "DAT");
        }
    }
    return b;
}

}  // namespace korvel::test

// Atari binary load files: FF FF, then segments of start address, end address (both low byte
// first) and end - start + 1 data bytes; FF FF may stand again before any later segment.
#include <algorithm>

#include "disk/atari_disk.h"

namespace korvel::disk {

bool AtariDisk::LESESEGM(int32_t IX_MAX) {
    // A file shorter than the FF FF header is no load file, whatever an earlier file left in
    // the buffer after it.
    if (IX_MAX < 1 || APUFFER[0] != 0xFF || APUFFER[1] != 0xFF) return false;
    IX_MAX = std::min(IX_MAX, PUFF_MAX - 1);
    auto word = [this](int32_t at) {
        return static_cast<uint16_t>(APUFFER[static_cast<std::size_t>(at)] +
                                     256 * APUFFER[static_cast<std::size_t>(at + 1)]);
    };
    int32_t k = 2;
    int32_t l = 0;
    while (k < IX_MAX - 4 && l < SEGMENTE_ROWS - 1) {
        uint16_t start = word(k);
        if (start == 0xFFFF) {
            k += 2;
            start = word(k);
        }
        uint16_t ende = word(k + 2);
        // A segment ending below its start would move the next header backwards.
        if (ende < start) break;
        SEGMENTE[static_cast<std::size_t>(l)] = {start, ende, static_cast<uint16_t>(k + 4)};
        k = k + 4 + (ende - start) + 1;
        ++l;
    }
    SEGMENTE[static_cast<std::size_t>(l)].START = 0;  // end mark
    SEG_MAX = l;
    return true;
}

}  // namespace korvel::disk

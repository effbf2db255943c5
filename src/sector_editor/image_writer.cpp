/*
 * Turns the in-memory disk image into a file on the PC. COPYDISKFILE picks the format from the
 * file name, has imageBody lay the sectors end to end, puts atrHeader's bytes in front for an ATR
 * and hands everything over in a single write. storedSectorLength decides how many bytes a sector
 * adds to an ATR, and the sector editor uses the same answer to limit what it shows.
 */
#include "sector_editor/image_writer.h"

#include <algorithm>

#include "common/io_error.h"
#include "common/strings.h"
#include "platform/io_error_box.h"
#include "platform/safe_file.h"

namespace korvel::sector_editor {

namespace {

constexpr int32_t BOOT_SECTORS = 3;       // sectors 1-3 are read by the OS boot code
constexpr int32_t BOOT_SECTOR_LEN = 128;  // and always 128 bytes, even on double density

}  // namespace

int32_t storedSectorLength(const disk::AtariDisk& disk, int32_t nr) {
    const bool shortBoot = disk.LAYOUT == disk::ImageLayout::ShortBootSectors;
    return shortBoot && nr >= 1 && nr <= BOOT_SECTORS ? BOOT_SECTOR_LEN : disk.SEK_LN;
}

// For 720 sectors of 128 bytes, paragraphs is 92160 / 16 = 5760 ($1680), so h[2] is $80, h[3] is
// $16 and h[6] is 0. Bytes not set here stay 0.
std::array<uint8_t, 16> atrHeader(uint32_t paragraphs, int32_t SEK_LN) {
    std::array<uint8_t, 16> h{};
    h[0] = 0x96;
    h[1] = 0x02;
    h[2] = static_cast<uint8_t>(paragraphs & 0xFF);
    h[3] = static_cast<uint8_t>((paragraphs >> 8) & 0xFF);
    h[4] = static_cast<uint8_t>(SEK_LN & 0xFF);
    h[5] = static_cast<uint8_t>((SEK_LN >> 8) & 0xFF);
    h[6] = static_cast<uint8_t>((paragraphs >> 16) & 0xFF);
    return h;
}

bool hasAtrExtension(std::string_view path) {
    // The size test comes first because size() - 4 would wrap around for a shorter path.
    return path.size() >= 4 && common::upperAscii(path.substr(path.size() - 4)) == ".ATR";
}

std::vector<uint8_t> imageBody(const disk::AtariDisk& disk, bool atr) {
    const auto& work = disk.workingCopy();
    const std::size_t secLen = static_cast<std::size_t>(std::max(disk.SEK_LN, 0));
    std::vector<uint8_t> body;
    body.reserve(secLen * static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)));
    for (int32_t nr = 1; nr <= disk.SEK_MAX; ++nr) {
        // Records in the working copy lie secLen apart even for short boot sectors, so the read
        // position must not be summed from len.
        std::size_t start = static_cast<std::size_t>(nr - 1) * secLen;
        std::size_t len = atr ? static_cast<std::size_t>(storedSectorLength(disk, nr)) : secLen;
        std::size_t have = start < work.size() ? std::min(len, work.size() - start) : 0;
        body.insert(body.end(), work.begin() + static_cast<std::ptrdiff_t>(start),
                    work.begin() + static_cast<std::ptrdiff_t>(start + have));
        body.resize(body.size() + (len - have), 0);
    }
    return body;
}

bool COPYDISKFILE(disk::AtariDisk& disk, platform::Dialogs& dialogs, const std::string& NAME) {
    const bool atr = hasAtrExtension(NAME);
    std::vector<uint8_t> body = imageBody(disk, atr);
    std::string bytes;
    bytes.reserve(body.size() + 16);
    if (atr) {
        // The size leaves out the header: 720 double-density sectors with short boot sectors are 3
        // * 128 + 717 * 256 = 183936 bytes, or 11496 paragraphs.
        auto header = atrHeader(static_cast<uint32_t>(body.size() / 16), disk.SEK_LN);
        bytes.append(header.begin(), header.end());
    }
    bytes.append(body.begin(), body.end());
    disk.IOSTA = platform::writeFileReplacing(NAME, bytes);
    if (disk.IOSTA != 0) platform::IO_FEHLER(dialogs, disk.IOSTA);
    return disk.IOSTA == 0;
}

}  // namespace korvel::sector_editor

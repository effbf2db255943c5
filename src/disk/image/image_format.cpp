// Format check of an image file: ATR (16-byte header) or XFD (raw sectors), and the geometry
// that follows from it.
#include <array>
#include <limits>

#include "common/io_error.h"
#include "common/strings.h"
#include "disk/atari_disk.h"
#include "disk/host/file_io.h"

namespace korvel::disk {

namespace {
struct XfdSize {
    int64_t bytes;
    int32_t sectorLength;
    int32_t sectors;
};
// The only XFD sizes there are: single, enhanced, double density and 1440-sector DD.
constexpr std::array<XfdSize, 4> XFD_SIZES = {{
    {92160, 128, 720},
    {133120, 128, 1040},
    {184320, 256, 720},
    {368640, 256, 1440},
}};

// Disks with more than 1040 sectors link with whole sector numbers (no DOS 2 file number).
constexpr int32_t FILE_NUMBER_LIMIT = 1040;
constexpr int64_t ATR_HEADER = 16;
// Sectors 1-3 of a double-density disk are 128 bytes long on the drive.
constexpr int64_t SHORT_BOOT_BYTES = 3 * 128;

std::string extensionOf(const std::string& name) {
    return common::upperAscii(name.size() > 3 ? name.substr(name.size() - 3) : name);
}
}  // namespace

std::string imagePath(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

bool isXfdName(const std::string& name) {
    return extensionOf(name) == "XFD";
}

void AtariDisk::formatError(int row) {
    dialogs->message(sprache->tx(lang::ERRMSG_ROWS, row), platform::Icon::Error,
                     platform::Buttons::Ok);
}

bool AtariDisk::SEKFORMAT(const std::string& NAME) {
    MSK = 3;
    std::array<uint8_t, 16> header{};
    int64_t size = 0;
    if (int err = fileio::probe(imagePath(PCPFAD, NAME), size, header)) {
        IOSTA = common::ioCodeFromErrno(err);
        return false;
    }
    IOSTA = 0;
    FGROESSE = static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
    LAYOUT = ImageLayout::Plain;
    bool ok = isXfdName(NAME) ? xfdGeometry(size) : atrGeometry(header.data(), size);
    DD = SEK_LN == 256;
    if (SEK_MAX > FILE_NUMBER_LIMIT) MSK = 255;
    return ok;
}

bool AtariDisk::xfdGeometry(int64_t fileSize) {
    for (const auto& x : XFD_SIZES)
        if (x.bytes == fileSize) {
            SEK_LN = x.sectorLength;
            SEK_MAX = x.sectors;
            return true;
        }
    formatError(1);
    return false;
}

bool AtariDisk::atrGeometry(const uint8_t* h, int64_t fileSize) {
    if (h[0] != 0x96 || h[1] != 0x02) {
        formatError(2);
        return false;
    }
    SEK_LN = h[4] + 256 * h[5];
    const int64_t bytes = 16 * (int64_t{h[2]} + 256 * int64_t{h[3]} + 65536 * int64_t{h[6]});
    if (SEK_LN == 0) {  // no sector count can follow from it
        SEK_MAX = 0;
        formatError(1);
        return false;
    }
    if (SEK_LN == 256 && bytes % 256 == 128) {
        // Double density with sectors 1-3 stored as 128 bytes each: 384 + (n - 3) * 256 bytes.
        LAYOUT = ImageLayout::ShortBootSectors;
        SEK_MAX = static_cast<int32_t>(
            bytes <= SHORT_BOOT_BYTES ? bytes / 128 : 3 + (bytes - SHORT_BOOT_BYTES) / 256);
        if (bytes + ATR_HEADER <= fileSize) return true;
        formatError(1);
        return false;
    }
    SEK_MAX = static_cast<int32_t>(bytes / SEK_LN);
    if (int64_t{SEK_LN} * SEK_MAX + ATR_HEADER > fileSize) {
        // Some writers count the paragraphs twice; the halved count must fit exactly.
        SEK_MAX /= 2;
        if (int64_t{SEK_LN} * SEK_MAX + ATR_HEADER != fileSize) {
            formatError(1);
            return false;
        }
    }
    return true;
}

}  // namespace korvel::disk

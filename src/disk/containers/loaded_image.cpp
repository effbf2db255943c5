// Reading an image file for what it holds, whether or not its size matches its header.
#include "disk/containers/loaded_image.h"

#include <algorithm>

namespace korvel::disk::inline containers {

namespace {

constexpr std::size_t ATR_HEADER = 16;
constexpr int32_t BOOT_SECTORS = 3;
constexpr int32_t BOOT_BYTES = 128;
// The sizes an XFD file has (single, enhanced, double density, 1440-sector DD).
constexpr std::array<std::pair<int32_t, int32_t>, 4> XFD_SIZES = {
    {{128, 720}, {128, 1040}, {256, 720}, {256, 1440}}};

int32_t storedSize(const LoadedImage& image, int32_t n) {
    return image.shortBoot && n <= BOOT_SECTORS ? BOOT_BYTES : image.sectorSize;
}

int64_t storedBytes(const LoadedImage& image, int32_t count) {
    int64_t total = 0;
    for (int32_t n = 1; n <= std::min(count, BOOT_SECTORS); ++n) total += storedSize(image, n);
    return total + int64_t{image.sectorSize} * std::max(0, count - BOOT_SECTORS);
}

// The sectors of `body` into records; sets presentSectors and the byte balance.
void fill(LoadedImage& image, std::span<const uint8_t> body) {
    ImageExtent& e = image.extent;
    const auto bodyBytes = static_cast<int64_t>(body.size());
    const int64_t claimed = storedBytes(image, e.claimedSectors);
    e.missingBytes = std::max<int64_t>(0, claimed - bodyBytes);
    e.extraBytes = std::max<int64_t>(0, bodyBytes - claimed);
    std::size_t from = 0;
    for (int32_t n = 1; n <= e.claimedSectors; ++n) {
        const auto size = static_cast<std::size_t>(storedSize(image, n));
        if (from + size > body.size()) break;
        image.records.resize(image.records.size() + static_cast<std::size_t>(image.sectorSize), 0);
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(from), size,
                    image.records.end() - image.sectorSize);
        from += size;
        e.presentSectors = n;
    }
}

std::optional<LoadedImage> loadXfd(std::span<const uint8_t> bytes) {
    LoadedImage image;
    image.container = Container::Xfd;
    const auto size = static_cast<int64_t>(bytes.size());
    // A size no XFD has: the largest XFD it holds, the rest left over (bytes appended to an
    // image); one shorter than any XFD is a single-density disk cut short.
    image.sectorSize = 128;
    image.extent.claimedSectors = 720;
    for (const auto& [sectorSize, sectors] : XFD_SIZES)
        if (size >= int64_t{sectorSize} * sectors) {
            image.sectorSize = sectorSize;
            image.extent.claimedSectors = sectors;
        }
    fill(image, bytes);
    return image;
}

}  // namespace

std::optional<LoadedImage> loadImage(std::span<const uint8_t> bytes, bool xfd) {
    const bool atr = bytes.size() >= 2 && bytes[0] == 0x96 && bytes[1] == 0x02;
    if (!atr) {
        const bool xfdSize = std::any_of(XFD_SIZES.begin(), XFD_SIZES.end(), [&](const auto& x) {
            return int64_t{x.first} * x.second == static_cast<int64_t>(bytes.size());
        });
        // An XFD has no header: less than one sector is no image at all.
        if ((xfd && bytes.size() >= 128) || xfdSize) return loadXfd(bytes);
        return std::nullopt;
    }
    if (bytes.size() < ATR_HEADER) return std::nullopt;
    LoadedImage image;
    std::copy_n(bytes.begin(), ATR_HEADER, image.header.begin());
    image.sectorSize = bytes[4] + 256 * bytes[5];
    if (image.sectorSize != 128 && image.sectorSize != 256 && image.sectorSize != 512)
        return std::nullopt;
    const std::span<const uint8_t> body = bytes.subspan(ATR_HEADER);
    int64_t claimed =
        16 * (int64_t{bytes[2]} + 256 * int64_t{bytes[3]} + 65536 * int64_t{bytes[6]});
    // Some writers count the paragraphs twice; the halved count is taken when it fits exactly.
    if (claimed > static_cast<int64_t>(body.size()) &&
        claimed / 2 == static_cast<int64_t>(body.size()))
        claimed /= 2;
    image.shortBoot = image.sectorSize == 256 && claimed % 256 == 128;
    const int64_t lead = image.shortBoot ? BOOT_SECTORS * BOOT_BYTES : 0;
    image.extent.claimedSectors = static_cast<int32_t>(
        image.shortBoot ? (claimed <= lead ? claimed / BOOT_BYTES
                                           : BOOT_SECTORS + (claimed - lead) / image.sectorSize)
                        : claimed / image.sectorSize);
    fill(image, body);
    return image;
}

DiskImage presentImage(const LoadedImage& image) {
    DiskImage out;
    out.container = Container::Atr;
    out.header = image.header;
    out.sectorSize = image.sectorSize;
    out.sectorCount = image.extent.presentSectors;
    out.shortBoot = image.shortBoot;
    out.records.assign(image.records.begin(), image.records.end());
    return out;
}

}  // namespace korvel::disk::inline containers

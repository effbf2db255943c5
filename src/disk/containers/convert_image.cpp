// Writing any image as a plain ATR.
#include "disk/containers/convert_image.h"

#include <algorithm>

#include "disk/image/disk_image.h"

namespace korvel::disk::inline containers {

std::vector<uint8_t> plainAtr(int32_t sectorSize, int32_t count, std::span<const uint8_t> records) {
    const auto needed = static_cast<std::size_t>(sectorSize) * static_cast<std::size_t>(count);
    if (count < 0 || records.size() < needed) return {};
    DiskImage image = blankImage(sectorSize, count, Container::Atr);
    std::copy_n(records.begin(), needed, image.records.begin());
    image.written.clear();  // written directly: any sector may hold data
    return imageBytes(image);
}

}  // namespace korvel::disk::inline containers

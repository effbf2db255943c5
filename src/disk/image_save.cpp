/*
 * Writes the optional backup before the image, both through writeFileReplacing, so a failed backup
 * returns its code while the image is still untouched; chars only views the bytes, without
 * copying.
 */
#include "disk/image_save.h"

#include <string_view>

#include "platform/safe_file.h"

namespace korvel::disk {

namespace {
std::string_view chars(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

int32_t saveImage(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup,
                  std::span<const uint8_t> oldBytes) {
    if (keepBackup)
        if (const int32_t code = platform::writeFileReplacing(path + ".bak", chars(oldBytes)))
            return code;
    return platform::writeFileReplacing(path, chars(bytes));
}

}  // namespace korvel::disk

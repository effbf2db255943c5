#pragma once
// Writing a changed disk image to its file without ever risking the old one: the new bytes go
// to a temporary file in the same folder, which is renamed over the image only when written
// completely. On any failure the old image is intact and the temporary file removed.
#include <cstdint>
#include <span>
#include <string>

namespace korvel::disk {

// Writes `bytes` to `path` (see above). With `keepBackup`, `oldBytes` (the image as it was) are
// first written the same way to `path` + ".bak"; nothing is changed when that fails. Returns 0
// or the I/O error code (common::ioCodeFromErrno) of the failing step.
int32_t saveImage(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup = false,
                  std::span<const uint8_t> oldBytes = {});

}  // namespace korvel::disk

#pragma once
// Saving a finished file in one step: the bytes go to a temporary file in the target's folder
// that is then renamed over the target, so a failed write never leaves a truncated file.
#include <cstdint>
#include <span>
#include <string>

namespace korvel::graphics {

// Writes `bytes` to `path`; 0 on success, otherwise the errno of the failing step (the target
// is then unchanged). A new file gets the usual permissions (0666 less the umask), a replaced
// file keeps its own.
int saveAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace korvel::graphics

// Huge pages for the buffers of large images (see large_buffer.h).
#include "disk/large_buffer.h"

#include <sys/mman.h>

namespace korvel::disk {

namespace {
constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;  // x86-64 and arm64: 2 MB
}  // namespace

void reserveLarge(std::vector<uint8_t>& v, std::size_t bytes) {
    v.reserve(bytes);
    if (bytes < 2 * HUGE_PAGE) return;
    // The whole huge pages inside the room: only those can be mapped so.
    const auto from = (reinterpret_cast<std::uintptr_t>(v.data()) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(v.data()) + v.capacity()) & ~(HUGE_PAGE - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace korvel::disk

// Huge pages and fresh zeroed memory for the buffers of large images (see large_buffer.h).
#include "disk/image/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace korvel::disk::inline image {

namespace {
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;  // x86-64 and arm64: 2 MB
constexpr std::size_t MAPPED_FROM = std::size_t{64} << 10;
}  // namespace

void reserveLarge(std::vector<uint8_t>& v, std::size_t bytes) {
    if (bytes < 2 * HUGE_PAGE) {
        v.reserve(bytes);
        return;
    }
    // One huge page more than needed, never touched: the last bytes then lie in a whole huge
    // page of the mapping too. The advice covers the mapping from the page the bytes start in
    // (a large block has a mapping of its own, which the system starts on a huge page).
    v.reserve(bytes + HUGE_PAGE);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(v.data()) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(v.data()) + v.capacity()) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// Blocks of 64 KB and more are mappings of their own: the system gives their pages zeroed on
// first touch, so pages never touched cost nothing (calloc may clear reused or fresh heap room
// by hand). From two huge pages on, huge pages are asked for.
void* allocateZeroed(std::size_t bytes) {
    if (bytes < MAPPED_FROM) return std::calloc(bytes ? bytes : 1, 1);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    if (bytes >= 2 * HUGE_PAGE) ::madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void releaseZeroed(void* p, std::size_t bytes) {
    if (bytes < MAPPED_FROM)
        std::free(p);
    else
        ::munmap(p, bytes);
}

}  // namespace korvel::disk::inline image

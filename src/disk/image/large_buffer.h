#pragma once
// Room for a whole disk image (up to 16 MB) in a vector, backed by huge pages where the system
// offers them: a fresh buffer is otherwise filled one 4 KB page fault at a time, which on a
// virtual machine costs more than everything else a write of a large image does.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::disk::inline image {

// Reserves `bytes` in the empty vector `v` and asks for huge pages for that room before it is
// touched; only a hint (nothing changes where the system has none).
void reserveLarge(std::vector<uint8_t>& v, std::size_t bytes);

}  // namespace korvel::disk::inline image

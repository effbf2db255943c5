#pragma once
// The system libraries of packed images, opened when first needed (common/lazy_library.h).
#include "common/lazy_library.h"

namespace korvel::disk::inline containers {

common::LazyLibrary& zlibLibrary();
common::LazyLibrary& bzip2Library();
common::LazyLibrary& lzmaLibrary();

}  // namespace korvel::disk::inline containers

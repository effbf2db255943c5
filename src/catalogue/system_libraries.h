#pragma once
// The system libraries of the catalogue, opened when first needed (common/lazy_library.h).
#include "common/lazy_library.h"

namespace korvel::catalogue {

common::LazyLibrary& sqliteLibrary();
common::LazyLibrary& nettleLibrary();

}  // namespace korvel::catalogue

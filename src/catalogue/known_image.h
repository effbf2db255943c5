#pragma once
// The known-dump name of one image file, for "info": looked up in the catalogue of its folder
// or of the nearest folder above it.
#include <string>

namespace korvel::catalogue {

// The names of the known dumps the image file at `path` is ("; " between several); "" when
// there is no catalogue, it holds no DAT entries, none matches or anything cannot be read.
std::string knownNameOfImage(const std::string& path);

}  // namespace korvel::catalogue

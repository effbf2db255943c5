#pragma once
// The one search field of the main window's collection search: what a typed text finds.
#include <string>
#include <vector>

#include "catalogue/catalogue_query.h"

namespace korvel::catalogue {

// 40 hex digits: files and images of that SHA-1. 8 hex digits: that CRC32, besides the
// following. A text with *, ? or [: Atari names (or paths, with > or /) of that pattern.
// Any other text: names that contain it, and files whose name or text holds all its words.
// Ordered by image and Atari path, each match once.
std::vector<FindHit> quickSearch(const Database& db, const std::string& text, DbStatus& status);

}  // namespace korvel::catalogue

#pragma once
// The words the full-text search finds in a file: a text file as the text view shows it
// (unpacked, ATASCII turned into PC characters), a BASIC program as its listing. Both come from
// the viewers' own readers, so a search finds what the windows show.
#include <cstdint>
#include <span>
#include <string>

#include "disk/atari_disk.h"
#include "viewers/file_kind.h"

namespace korvel::catalogue {

// UTF-8 lines ("\n" between them) of the file `bytes` of kind `facts`; "" for every kind that
// is neither text nor BASIC. Uses the disk's file buffer (APUFFER); at most its 32 KiB.
std::string searchableText(disk::AtariDisk& disk, std::span<const uint8_t> bytes,
                           const viewers::KindFacts& facts);

}  // namespace korvel::catalogue

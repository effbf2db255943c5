#pragma once
// Reading one image file into its catalogue record: the digests of the whole file, and, when
// korvel reads it as a disk, format, file system, the check's verdict, the free sectors and
// every file with its kind, digests, addresses and searchable text.
#include <cstdint>
#include <span>
#include <string>

#include "catalogue/image_record.h"

namespace korvel::catalogue {

// Images larger than this are recorded by their stamp alone: no Atari disk is that big
// (65535 sectors of 256 bytes and a header are 16 MiB), and reading it would only cost time.
inline constexpr int64_t IMAGE_READ_LIMIT = 64LL << 20;

// The record of the image file `path` whose bytes are `bytes` (the whole file) and whose stamp
// is `stamp`. A file that is no readable disk gets its digests and health "unreadable".
ImageRecord scanImage(const std::string& path, const FileStamp& stamp,
                      std::span<const uint8_t> bytes);

// The kind keys the catalogue stores, by viewers::FileKind (the keys ls --json gives).
std::string_view kindKey(int kind);

}  // namespace korvel::catalogue

#pragma once
// The JSON form of a directory entry (the list line itself is selection::atariListLine).
#include <nlohmann/json.hpp>
#include <string>

#include "disk/atari_disk.h"

namespace korvel::cli::inline output {

enum class EntryKind { File, Directory, Comment };

// Directory for flag 0x10; Comment for 0 sectors without a known file class (as the window's
// "Kommentar"); File otherwise.
EntryKind entryKind(const disk::AtariDisk& disk, const disk::AFILES& entry);
// {path, name, extension, sectors, start, flag, kind}; name and extension without padding.
nlohmann::ordered_json entryJson(const disk::AtariDisk& disk, const disk::AFILES& entry,
                                 const std::string& path);

}  // namespace korvel::cli::inline output

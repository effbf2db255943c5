#pragma once
// The disk editor's paths of what the Atari list shows: the listed directory (level STX of the
// path stack) and its rows, found in the raw directory tree so that every name byte counts.
#include <optional>
#include <string>

#include "disk/atari_disk.h"
#include "disk/dos2/directory_walk.h"

namespace korvel::app {

// Editor path of the listed directory ("" the root) and its index in `tree.dirs`; nullopt when
// a level of the stack is no longer on the disk or its name cannot be written as a path.
struct ListedDirectory {
    std::string path;
    int32_t index = 0;
};
std::optional<ListedDirectory> listedDirectory(const disk::AtariDisk& disk,
                                               const disk::DirectoryTree& tree);

// The raw entry that ALISTE row `row` (of the listed directory `dir`) shows, and its editor
// path; nullopt when they no longer agree (start sector and flag) or the name cannot be a path.
struct ListedEntry {
    disk::RawEntry raw;
    std::string path;
};
std::optional<ListedEntry> listedEntry(const disk::DirectoryTree& tree, const ListedDirectory& dir,
                                       const disk::AFILES& row);

// `dir` + ">" + `name`, or `name` at the root.
std::string childPath(const std::string& dir, const std::string& name);

}  // namespace korvel::app

#pragma once
// What two images of a disk differ in: the sectors, and the files by path (only in one of
// them, other contents, other attributes). Images are compared by their sectors, so the same
// disk in two containers (ATR, XFD, DCM) is the same.
#include <cstdint>
#include <string>
#include <vector>

#include "disk/atari_disk.h"

namespace korvel::disk::inline doctor {

struct FileChange {
    enum class Kind { OnlyInA, OnlyInB, Changed };
    Kind kind = Kind::Changed;
    std::string path;
    bool directory = false;
    // Changed:
    bool contentsDiffer = false;
    bool compared = true;            // false: too much read already, the contents not compared
    int64_t bytesA = 0, bytesB = 0;  // file lengths
    int64_t firstDifference = -1;    // byte offset of the first differing byte (or of the end of
                                     // the shorter file); -1 when the contents are the same
    bool lockedA = false, lockedB = false;
    int32_t sectorsA = 0, sectorsB = 0;  // sector counts as the directories say
};

struct ImageDiff {
    int32_t sectorsA = 0, sectorsB = 0;
    // Sector numbers that differ (a sector only one image has counts), ascending.
    std::vector<int32_t> sectors;
    std::vector<FileChange> files;

    bool same() const { return sectors.empty() && files.empty() && sectorsA == sectorsB; }
};

// Compares two open disks. Files are compared only where a differing sector or entry can have
// changed them: a file whose entry is the same and whose chain passes no differing sector reads
// the same bytes. Reading stops after a few times the disks' size (crafted disks of many
// entries sharing one long chain); files left then are marked as not compared.
ImageDiff diffDisks(const AtariDisk& a, const AtariDisk& b);

}  // namespace korvel::disk::inline doctor

#pragma once
// What tells one state of a file from another without reading it: device, inode, size and
// modification time. A change compares the image's stamp with the one taken when it was
// listed, so it never works on a list that another program has made stale.
#include <cstdint>
#include <string>

namespace korvel::disk::inline host {

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;  // modification time in nanoseconds

    bool operator==(const FileStamp&) const = default;
};

// Stamp of the file at `path` (links followed); 0 or the errno value of stat.
int stampOf(const std::string& path, FileStamp& stamp);

// True when the file at `path` carries the immutable attribute (chattr +i): nobody, root
// included, may replace or change it.
bool isImmutable(const std::string& path);

}  // namespace korvel::disk::inline host

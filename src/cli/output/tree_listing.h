#pragma once
// ls and tree over the directory tree of a disk reader, for disks that record each file's
// length and date (SpartaDOS): name, size in bytes, date and time, and a marker for
// directories. DOS 2 disks keep the listing of the Atari window (selection::atariListLine).
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "disk/dos2/directory_walk.h"

namespace korvel::cli::inline output {

// The list name of an entry as the Atari list shows it: "NNNNNNNN.EEE", a directory
// "NNNNNNNNEEE>".
std::string treeListName(const disk::DirectoryTree& tree, int32_t entry);
// "A128    .DAT      128  21-02-17 17:33:02"; a directory shows "<DIR>" for its size.
std::string treeListLine(const disk::DirectoryTree& tree, int32_t entry);
// {path, name, extension, size, sectors, start, flag, kind, date}; date in ISO 8601 or null.
nlohmann::ordered_json treeEntryJson(const disk::DirectoryTree& tree, int32_t entry,
                                     const std::string& path);
// The entries of directory `dir`, in stored order (0), by name (1) or by extension (2).
std::vector<int32_t> sortedEntries(const disk::DirectoryTree& tree, int32_t dir, uint8_t order);
// The entry's date and time as a local calendar time; false when it holds no valid date.
// Two-digit years from 80 on are 19xx, the others 20xx.
bool entryTime(const disk::RawEntry& entry, std::tm& out);

struct TreeListRequest {
    std::string atariPath;
    uint8_t sort = 0;
    bool recursive = false;
    bool json = false;
};
// ls over the tree of the image opened last.
ImageOutcome listTree(CliSession& session, const TreeListRequest& request);
// The directory report of the image opened last: every level indented below its directory,
// sizes in bytes, then the free sectors of the bitmap.
std::string treeReport(CliSession& session, uint8_t sort);

}  // namespace korvel::cli::inline output

/*
 * Matches the Atari listing with the raw directory tree to get editor paths. listedDirectory
 * follows the path stack down from the root, and listedEntry then looks up a row inside the
 * directory it found. Where stack or row disagrees with the tree, the result is nullopt, so
 * callers must test it before they use a path.
 */
#include "app/disk_change_paths.h"

#include "disk/host/host_names.h"

namespace korvel::app {

namespace {

// The editor splits paths at ">" and "/"; hostName escapes "/", so only ">" can spoil one.
std::optional<std::string> component(const disk::RawEntry& e) {
    std::string name = disk::hostName(e.name);
    if (name.find('>') != std::string::npos) return std::nullopt;
    return name;
}

}  // namespace

std::string childPath(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + ">" + name;
}

std::optional<ListedDirectory> listedDirectory(const disk::AtariDisk& disk,
                                               const disk::DirectoryTree& tree) {
    // Level 0 of the stack must be the directory the tree was walked from. With STX 0 the loop
    // below does not run and the path stays empty.
    if (tree.dirs.empty() || disk.STX < 0 || disk.STX >= disk::STAPEL_LEVELS ||
        tree.dirs[0].first != disk.STAPEL[0].SECT)
        return std::nullopt;
    ListedDirectory found;
    for (int32_t level = 1; level <= disk.STX; ++level) {
        const int32_t sect = disk.STAPEL[static_cast<std::size_t>(level)].SECT;
        const disk::DirectoryNode& node = tree.dirs[static_cast<std::size_t>(found.index)];
        std::optional<int32_t> next;
        for (int32_t i = node.firstEntry; i < node.firstEntry + node.entryCount; ++i) {
            const disk::RawEntry& e = tree.entries[static_cast<std::size_t>(i)];
            // The start sector identifies the level, not its name. An entry with `opens` below 0
            // gives no index into `tree.dirs` to go on with.
            if (!e.isDirectory() || e.start != sect || e.opens < 0) continue;
            const auto name = component(e);
            if (!name) return std::nullopt;
            found.path = childPath(found.path, *name);
            next = e.opens;
            break;
        }
        if (!next) return std::nullopt;
        found.index = *next;
    }
    return found;
}

std::optional<ListedEntry> listedEntry(const disk::DirectoryTree& tree, const ListedDirectory& dir,
                                       const disk::AFILES& row) {
    // ALISTE rows are numbered (NR) in directory order, skipping what the walk skips too.
    const disk::DirectoryNode& node = tree.dirs[static_cast<std::size_t>(dir.index)];
    if (row.NR >= node.entryCount) return std::nullopt;
    // With firstEntry 10, the row with NR 2 is tree entry 12.
    const disk::RawEntry& e = tree.entries[static_cast<std::size_t>(node.firstEntry + row.NR)];
    if (e.start != row.SECT || e.flag != row.ATTR) return std::nullopt;
    const auto name = component(e);
    if (!name) return std::nullopt;
    return ListedEntry{e, childPath(dir.path, *name)};
}

}  // namespace korvel::app

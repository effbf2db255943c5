// The sector map: the check's holder table, the VTOC and the deleted entries, one use a sector.
#include "disk/doctor/sector_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "disk/doctor/deleted_files.h"
#include "disk/probe/boot_header.h"
#include "disk/probe/file_system_probe.h"

namespace korvel::disk::inline doctor {

namespace {

// Gives each sector one use and, where it has a holder, an index into the list that names it. A
// Mapper works once: it probes the file system, then either turns the check's holder table and the
// VTOC into uses or marks just the sectors the boot header loads. Later passes overwrite earlier
// ones, so their order matters: deleted remains replace only sectors found Free, and sectors with
// no data come last. holderName() and counts() read the finished map.
constexpr int32_t SINGLE_TRACK = 18;    // 720 or 1440 sectors: 18 a track
constexpr int32_t ENHANCED_TRACK = 26;  // 1040 sectors: 26 a track
constexpr int32_t ENHANCED_SECTORS = 1040;
constexpr int32_t LARGE_COLUMN = 16;

class Mapper {
public:
    // Both tables get one element more than there are sectors, so a sector number is its own
    // index. A negative SEK_MAX counts as 0, and a sector no pass sets stays Outside with holder
    // -1.
    explicit Mapper(const AtariDisk& disk) : disk_(disk) {
        map_.sectors = std::max(disk.SEK_MAX, 0);
        map_.rowLength = rowLengthFor(map_.sectors);
        const auto size = static_cast<std::size_t>(map_.sectors) + 1;
        map_.use.assign(size, SectorUse::Outside);
        map_.holder.assign(size, -1);
    }

    // Sparta and LiteDos disks take the boot-only path like disks with no file system; `report` is
    // then left as it was.
    SectorMap run(CheckReport* report) {
        const FileSystem fs = probeFileSystem(disk_).fs;
        if (fs != FileSystem::None && fs != FileSystem::Sparta && fs != FileSystem::LiteDos) {
            SectorHolders holders;
            // Runs even without a `report`, because the check also fills the holders the map is
            // built from.
            CheckReport found = checkDisk(disk_, holders);
            if (report) *report = std::move(found);
            mapFileSystem(holders);
        } else {
            mapBootOnly();
        }
        // Has to be last: a sector that a chain or the VTOC claims still ends as Missing, with its
        // holder back at -1.
        markMissing();
        return std::move(map_);
    }

private:
    const AtariDisk& disk_;
    SectorMap map_;
    std::unordered_map<int32_t, int32_t> fileIndex_;  // tree entry -> index in map_.files

    // Writes both tables together, so no holder index of an earlier use is left behind. There is
    // no range check: `s` must be within 0..sectors.
    void set(int32_t s, SectorUse use, int32_t holder = -1) {
        map_.use[static_cast<std::size_t>(s)] = use;
        map_.holder[static_cast<std::size_t>(s)] = holder;
    }

    // A disk without a DOS 2 file system: what the boot header loads, the rest outside.
    void mapBootOnly() {
        const BootHeader header = readBootHeader(disk_);
        // With no boot header the last sector is 0 and the loop marks nothing; a header that
        // claims more than the disk has is cut at its end.
        const int32_t last = header.present ? bootLoad(disk_, header).lastSector : 0;
        for (int32_t s = 1; s <= std::min(last, map_.sectors); ++s) set(s, SectorUse::Boot);
    }

    void mapFileSystem(SectorHolders& holders) {
        map_.fileSystem = true;
        const DirectoryTree& tree = holders.tree;
        // Every directory is added in tree order, so a tree index serves directly as the holder of
        // a Directory sector.
        for (std::size_t d = 0; d < tree.dirs.size(); ++d)
            map_.directories.push_back(tree.directoryPath(static_cast<int32_t>(d)));
        const BootHeader header = readBootHeader(disk_);
        const int32_t bootLast = header.present ? bootLoad(disk_, header).lastSector : 3;
        const VtocBitmap& vtoc = holders.vtoc;
        for (int32_t s = 1; s <= map_.sectors; ++s) {
            const int32_t h = holders.holderOf(s);
            // Asked first, because a shared sector can still carry a file as holder and would
            // otherwise show as plain File. Further down, directory d is stored as
            // HOLDER_DIRECTORY - d, so the subtraction gives d back.
            if (holders.isShared(s)) {
                set(s, SectorUse::CrossLinked, h >= 0 ? fileOf(tree, h) : -1);
            } else if (h >= 0) {
                set(s, SectorUse::File, fileOf(tree, h));
            } else if (h == HOLDER_BOOT) {
                set(s, SectorUse::Boot);
            } else if (h == HOLDER_VTOC) {
                set(s, SectorUse::Vtoc);
            } else if (h <= HOLDER_DIRECTORY) {
                set(s, SectorUse::Directory, HOLDER_DIRECTORY - h);
            } else if (!vtoc.known || s > vtoc.lastSector || s == vtoc.spareSector) {
                set(s, SectorUse::Outside);
            } else if (vtoc.free[static_cast<std::size_t>(s)]) {
                set(s, SectorUse::Free);
            } else {
                // A boot loader longer than three sectors keeps the rest marked in use.
                set(s, s <= bootLast ? SectorUse::Boot : SectorUse::Lost);
            }
        }
        // Needs the loop's Free marks, and needs the holders whole, so it stands before the tree
        // is moved out.
        markDeleted(holders);
        map_.tree = std::move(holders.tree);
    }

    // The index in map_.files of tree entry `entry`, added when first seen: only the files that
    // hold a sector are named (a crafted disk has hundreds of thousands that hold none).
    int32_t fileOf(const DirectoryTree& tree, int32_t entry) {
        // The size is taken before the push below, so it is the index the new path gets. `files`
        // and `fileEntries` grow together and share that index.
        auto [it, added] = fileIndex_.try_emplace(entry, static_cast<int32_t>(map_.files.size()));
        if (added) {
            map_.files.push_back(tree.displayPath(entry));
            map_.fileEntries.push_back(entry);
        }
        return it->second;
    }

    // Free sectors on a deleted entry's provable chain hold its remains.
    void markDeleted(const SectorHolders& holders) {
        for (const DeletedFile& f : findDeletedFiles(disk_, holders)) {
            bool named = false;
            for (const int32_t s : f.sectors) {
                // Once marked Deleted a sector is no longer Free, so of two deleted entries on the
                // same chain the first one returned keeps it.
                if (map_.use[static_cast<std::size_t>(s)] != SectorUse::Free) continue;
                // Added at the first sector still Free, so an entry with no remains gets no path.
                if (!named) map_.deleted.push_back(f.path);
                named = true;
                set(s, SectorUse::Deleted, static_cast<int32_t>(map_.deleted.size()) - 1);
            }
        }
    }

    void markMissing() {
        for (int32_t s = 1; s <= map_.sectors; ++s)
            if (disk_.sector(s).empty()) set(s, SectorUse::Missing);
    }
};

// Indexed by the value of SectorUse, so the order must match the enum: CrossLinked is 7 and finds
// "cross_linked".
constexpr std::array<std::string_view, SECTOR_USES> USE_KEYS = {
    "boot",    "vtoc", "directory",    "file",    "free",
    "deleted", "lost", "cross_linked", "outside", "missing"};

}  // namespace

std::string_view sectorUseKey(SectorUse use) {
    return USE_KEYS[static_cast<std::size_t>(use)];
}

int32_t rowLengthFor(int32_t sectors) {
    if (sectors == ENHANCED_SECTORS) return ENHANCED_TRACK;
    if (sectors <= 2 * 720) return SINGLE_TRACK;
    // The square root, rounded up to a multiple of 16: 2880 sectors give 54, then 64 a row and 45
    // rows.
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(sectors))));
    return (side + LARGE_COLUMN - 1) / LARGE_COLUMN * LARGE_COLUMN;
}

std::string SectorMap::holderName(int32_t s) const {
    if (s < 1 || s > sectors) return "";
    const auto i = static_cast<std::size_t>(s);
    const int32_t h = holder[i];
    switch (use[i]) {
        case SectorUse::Boot:
            return "boot sectors";
        case SectorUse::Vtoc:
            return "VTOC";
        case SectorUse::Directory:
            return directories[static_cast<std::size_t>(h)].empty()
                       ? "the root directory"
                       : "directory " + directories[static_cast<std::size_t>(h)];
        case SectorUse::File:
            return files[static_cast<std::size_t>(h)];
        case SectorUse::CrossLinked:
            return h >= 0 ? files[static_cast<std::size_t>(h)] + " and another" : "two holders";
        case SectorUse::Deleted:
            return "deleted " + deleted[static_cast<std::size_t>(h)];
        default:
            return std::string(sectorUseKey(use[i]));
    }
}

std::vector<int32_t> SectorMap::counts() const {
    std::vector<int32_t> n(SECTOR_USES, 0);
    // Starts at 1, since element 0 is no sector and would add one to Outside.
    for (int32_t s = 1; s <= sectors; ++s)
        ++n[static_cast<std::size_t>(use[static_cast<std::size_t>(s)])];
    return n;
}

SectorMap mapSectors(const AtariDisk& disk, CheckReport* report) {
    return Mapper(disk).run(report);
}

}  // namespace korvel::disk::inline doctor

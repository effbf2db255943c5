// Finding deleted entries and proving how much of their chains is still theirs.
#include "disk/doctor/deleted_files.h"

#include <algorithm>

#include "common/charsets.h"

namespace korvel::disk::inline doctor {

namespace {

// Lists the deleted directory entries of a DOS 2 or MyDOS disk and works out how much of each
// one's data can still be proved its own. findDeletedFiles goes through the directories in the
// holder table's tree and fills a DeletedFile from each deleted entry. Prover then follows the
// chain and records the proven sectors, the reason it stopped and the resulting recovery grade.
// deletedFileBytes later reads just those proven sectors. The holder table and the disk must
// belong together, since sector numbers from one index the other.
constexpr std::size_t ENTRY = 16;
constexpr std::size_t HALF = 128;     // the 8 entries DOS keeps in a directory sector
constexpr int32_t FILE_NUMBERS = 64;  // six bits of the first link byte
constexpr int32_t ENTRIES_PER_SECTOR = 8;

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Splits the converted name at 8 characters, which relies on the conversion keeping one character
// per byte. "OLD     COM" becomes "OLD.COM", and a name of blanks becomes "?".
std::string shownName(const std::array<uint8_t, 11>& raw) {
    const std::string shown =
        common::KONVTEXT(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    std::string name = trimRight(shown.substr(0, 8));
    const std::string ext = trimRight(shown.substr(8, 3));
    if (!ext.empty()) name += "." + ext;
    return name.empty() ? "?" : name;
}

class Prover {
public:
    Prover(const AtariDisk& disk, const SectorHolders& holders) : disk_(disk), holders_(holders) {}

    // Expects slot, count and start to be filled in and `sectors` to be empty, because the length
    // of `sectors` is the progress counter of the walk.
    void prove(DeletedFile& f) const {
        // Deleted entries keep their flag's other bits nowhere: the disk's own link mask.
        const uint8_t mask = disk_.MSK;
        const bool numbered = mask != 255 && f.slot < FILE_NUMBERS;
        if (f.count == 0 || f.start < 1 || f.start > disk_.SEK_MAX) {
            finish(f, DeletedStop::NoChain, f.start);
            return;
        }
        std::vector<bool> seen;
        // Without a known bitmap this starts false, so even a complete chain ends as MarkedUsed.
        bool allFree = holders_.vtoc.known;
        for (int32_t s = f.start;;) {
            // Tested before s is looked at, so the sector after the last counted one is not read.
            // For a count of 2, the chain 400, 401, 0 is complete; 400, 401, 402 stops as Long at
            // 402; 400, 0 is Short.
            if (static_cast<int32_t>(f.sectors.size()) == f.count) {
                finish(f,
                       s == 0 ? (allFree ? DeletedStop::None : DeletedStop::MarkedUsed)
                              : DeletedStop::Long,
                       s);
                return;
            }
            if (s == 0) {
                finish(f, DeletedStop::Short, 0);
                return;
            }
            const auto sec = disk_.sector(s);
            if (sec.empty()) {
                finish(f, DeletedStop::NoChain, s);
                return;
            }
            if (seen.empty()) seen.assign(static_cast<std::size_t>(disk_.SEK_MAX) + 1, false);
            if (seen[static_cast<std::size_t>(s)]) {
                finish(f, DeletedStop::Loops, s);
                return;
            }
            seen[static_cast<std::size_t>(s)] = true;
            const std::size_t room = sec.size() - 3;
            DeletedStop stop = DeletedStop::None;
            // A sector that fails a test is neither added nor followed, as its link bytes may
            // belong to another file. The first failing test names the reason.
            if (holders_.holderOf(s) != HOLDER_NOBODY)
                stop = DeletedStop::Held;
            else if (numbered && (sec[room] >> 2) != f.slot)
                stop = DeletedStop::FileNumber;
            else if (sec[room + 2] > room)
                stop = DeletedStop::ByteCount;
            if (stop != DeletedStop::None) {
                finish(f, stop, s);
                return;
            }
            // A sector marked used but held by nobody does not stop the walk; it just rules out
            // Whole at the end.
            if (!isFree(s)) allFree = false;
            f.sectors.push_back(s);
            const int32_t next = (sec[room] & mask) * 256 + sec[room + 1];
            // The current sector is already proven and stays in the list, so a bad link gives
            // Partial. The check also keeps `seen` from being indexed beyond the disk.
            if (next != 0 && (next < 1 || next > disk_.SEK_MAX)) {
                finish(f, DeletedStop::NoChain, next);
                return;
            }
            s = next;
        }
    }

private:
    const AtariDisk& disk_;
    const SectorHolders& holders_;

    // Sectors past the end of the bitmap count as not free, since it says nothing about them.
    bool isFree(int32_t s) const {
        const VtocBitmap& v = holders_.vtoc;
        return v.known && s <= v.lastSector && v.free[static_cast<std::size_t>(s)];
    }

    // MarkedUsed is graded Partial although its sector list is complete.
    static void finish(DeletedFile& f, DeletedStop stop, int32_t at) {
        f.stop = stop;
        f.stopSector = stop == DeletedStop::None ? 0 : at;
        f.recovery = stop == DeletedStop::None ? Recovery::Whole
                     : f.sectors.empty()       ? Recovery::None
                                               : Recovery::Partial;
    }
};

}  // namespace

std::vector<DeletedFile> findDeletedFiles(const AtariDisk& disk, const SectorHolders& holders) {
    std::vector<DeletedFile> out;
    const Prover prover(disk, holders);
    const DirectoryTree& tree = holders.tree;
    for (std::size_t d = 0; d < tree.dirs.size(); ++d) {
        const DirectoryNode& node = tree.dirs[d];
        const std::string dirPath = tree.directoryPath(static_cast<int32_t>(d));
        bool ended = false;
        for (int32_t k = 0; k < node.sectorsRead && !ended; ++k) {
            const int32_t s = node.first + k;
            const auto sec = disk.sector(s);
            if (sec.size() < HALF) break;
            for (int32_t i = 0; i < ENTRIES_PER_SECTOR; ++i) {
                const auto raw = sec.subspan(static_cast<std::size_t>(i) * ENTRY, ENTRY);
                // A zero flag byte ends the whole directory and not just this sector, which is why
                // the outer loop tests `ended` too.
                if (raw[0] == 0) {
                    ended = true;
                    break;
                }
                if (raw[0] != DELETED_FLAG) continue;
                DeletedFile f;
                f.directory = static_cast<int32_t>(d);
                // Slots count through the whole directory: entry 3 of the third sector (k = 2) has
                // slot 2 * 8 + 3 = 19.
                f.slot = k * ENTRIES_PER_SECTOR + i;
                f.entrySector = s;
                f.count = raw[1] + 256 * raw[2];
                f.start = raw[3] + 256 * raw[4];
                std::copy_n(raw.begin() + 5, f.name.size(), f.name.begin());
                const std::string name = shownName(f.name);
                f.path = dirPath.empty() ? name : dirPath + ">" + name;
                prover.prove(f);
                out.push_back(std::move(f));
            }
        }
    }
    return out;
}

std::vector<uint8_t> deletedFileBytes(const AtariDisk& disk, const DeletedFile& file) {
    std::vector<uint8_t> bytes;
    for (const int32_t s : file.sectors) {
        const auto sec = disk.sector(s);
        // Needs the disk the file was proved on: an empty sector has no last byte, and its size
        // minus 3 would wrap around.
        const std::size_t n = std::min<std::size_t>(sec.back(), sec.size() - 3);
        bytes.insert(bytes.end(), sec.begin(), sec.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return bytes;
}

std::string_view recoveryKey(Recovery recovery) {
    switch (recovery) {
        case Recovery::Whole:
            return "whole";
        case Recovery::Partial:
            return "partial";
        default:
            return "none";
    }
}

std::string_view deletedStopKey(DeletedStop stop) {
    // Indexed by the enum's value, so a new DeletedStop needs its key at the same position.
    static constexpr std::array<std::string_view, 9> KEYS = {
        "",      "no_chain", "held", "file_number", "byte_count",
        "loops", "short",    "long", "marked_used"};
    return KEYS[static_cast<std::size_t>(stop)];
}

}  // namespace korvel::disk::inline doctor

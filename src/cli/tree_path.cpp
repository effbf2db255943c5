// The ATARIPATH walk over the directory tree of the disk reader, and the file selection of the
// viewers on a SpartaDOS disk: the picked entry goes into ALISTE row 0, and the disk's file
// reader takes its bytes from the tree.
#include "cli/cli_session.h"
#include "cli/texts/sparta_texts.h"
#include "common/charsets.h"
#include "common/strings.h"
#include "disk/sparta/sparta_fs.h"

namespace korvel::cli {

namespace {

// Entry of directory `dir` whose name matches `key`; directories only when `dirOnly`.
int32_t findInTree(const disk::DirectoryTree& tree, int32_t dir, const std::string& key,
                   bool dirOnly) {
    // `dir` indexes tree.dirs and must not be negative; callers check that before they descend.
    const disk::DirectoryNode& node = tree.dirs[static_cast<std::size_t>(dir)];
    // A directory's entries lie side by side in tree.entries: with firstEntry 10 and entryCount 3
    // the loop tries 10, 11 and 12. The first match wins when a name occurs twice, and an empty
    // directory gives -1.
    for (int32_t i = node.firstEntry; i < node.firstEntry + node.entryCount; ++i) {
        if (dirOnly && !tree.entries[static_cast<std::size_t>(i)].isDirectory()) continue;
        if (nameKey(tree.displayName(i)) == key) return i;
    }
    return -1;
}

}  // namespace

// Walks the disk at the first call and keeps the result, so the entry indexes that locateEntry
// returns and selected_ stores stay valid between calls.
const disk::DirectoryTree& CliSession::tree() {
    if (!tree_) tree_ = std::make_unique<disk::DirectoryTree>(reader_->walk());
    return *tree_;
}

// Returns the entry's index, -1 when the path has no parts and so means the main directory, or -2
// when the failure has been reported already.
int32_t CliSession::locateEntry(std::string_view atariPath) {
    const disk::DirectoryTree& t = tree();
    const std::vector<std::string> parts = splitAtariPath(atariPath);
    int32_t dir = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string key = nameKey(parts[i]);
        const bool final = i + 1 == parts.size();
        // Every part but the last has to be a directory. For A/B a file named A is passed over, so
        // a directory of the same name behind it is still found.
        const int32_t entry = findInTree(t, dir, key, !final);
        if (entry < 0) {
            // The second search only chooses the message: a file of that name means the path walks
            // through a file, otherwise the name is missing.
            const bool isFile = !final && findInTree(t, dir, key, false) >= 0;
            fail(isFile ? CLI_NOT_A_DIRECTORY : CLI_NOT_FOUND, atariPath);
            return -2;
        }
        if (final) return entry;
        // `opens` is the index in tree.dirs of the directory behind this entry; a negative one
        // cannot be entered.
        dir = t.entries[static_cast<std::size_t>(entry)].opens;
        if (dir < 0) {
            fail(CLI_NOT_A_DIRECTORY, atariPath);
            return -2;
        }
    }
    return -1;
}

// The disk asks for a file by its start sector alone; treeFileBytes finds the matching entry. The
// lambda keeps `this`, so it must not be called after the session has ended.
void CliSession::prepareSparta() {
    atari->fileBytes = [this](int32_t start, bool& complete) {
        return treeFileBytes(start, complete);
    };
}

bool CliSession::filesReadable() {
    disk::AtariDisk& d = *atari;
    if (!d.SPARTA) return true;
    const disk::SpartaFault fault = disk::spartaFault(d, disk::readSpartaBoot(d));
    if (fault == disk::SpartaFault::None) return true;
    // The refusal names the image, as the messages of openImage do.
    const bool named = dialogs.context.empty();
    // A context that is already set is kept, and only one set here is cleared again below.
    if (named) dialogs.context = imagePath_;
    reportError(tx(SPARTA_MSG_ROWS, fault == disk::SpartaFault::SectorSize ? SPARTA_SECTOR_SIZE
                                                                           : SPARTA_MAIN_OUTSIDE));
    if (named) dialogs.context.clear();
    return false;
}

std::vector<uint8_t> CliSession::treeFileBytes(int32_t start, bool& complete) {
    const disk::DirectoryTree& t = tree();
    int32_t entry = selected_;
    // Entries can share a start sector, so the selected one goes first: if entries 4 and 7 both
    // start at 120 and 7 is selected, 7 is read. Without a fitting selection the first file with
    // that start is taken.
    if (entry < 0 || t.entries[static_cast<std::size_t>(entry)].start != start) {
        entry = -1;
        for (std::size_t i = 0; i < t.entries.size() && entry < 0; ++i)
            if (t.entries[i].isFile() && t.entries[i].start == start)
                entry = static_cast<int32_t>(i);
    }
    if (entry < 0) {
        complete = false;
        return {};
    }
    disk::FileContent content = reader_->read(t.entries[static_cast<std::size_t>(entry)]);
    // A chain that ends in another way still hands over the bytes read, marked as incomplete.
    complete = content.end == disk::ChainEnd::Normal;
    return std::move(content.bytes);
}

// All checks come before the first change to the list row, selected_ and handover, so a refused
// path leaves the earlier selection in place.
bool CliSession::selectTreeFile(std::string_view atariPath) {
    if (!filesReadable()) return false;
    const int32_t entry = locateEntry(atariPath);
    if (entry == -2) return false;
    const disk::DirectoryTree& t = tree();
    // -1 is the main directory and has to be tested before it is used as an index.
    if (entry == -1 || t.entries[static_cast<std::size_t>(entry)].isDirectory()) {
        fail(CLI_NOT_A_FILE, atariPath);
        return false;
    }
    const disk::RawEntry& e = t.entries[static_cast<std::size_t>(entry)];
    // An entry of zero bytes is accepted whatever its start sector, as there is nothing to read
    // from it.
    if (e.bytes != 0 && atari->sector(e.start).empty()) {
        fail(CLI_BAD_START, atariPath);
        return false;
    }
    // The viewers read the picked file's name from the list table.
    disk::AtariDisk& d = *atari;
    d.APUFFERCLEAR();
    disk::AFILES& row = d.ALISTE[0];
    row.SIZE = e.sectors;
    row.SECT = e.start;
    row.ATTR = e.flag;
    // The 11 name bytes are 8 of name and 3 of extension; the point between them is added even
    // when the extension is blank.
    row.NAME =
        common::KONVTEXT(std::string_view(reinterpret_cast<const char*>(e.name.data()), 8)) + "." +
        common::KONVTEXT(std::string_view(reinterpret_cast<const char*>(e.name.data()) + 8, 3));
    // selected_ and the start sector in SEK_NR have to name the same entry, because treeFileBytes
    // ignores a selection whose start differs.
    selected_ = entry;
    handover.I_AKT = 0;
    handover.SEK_NR = e.start;
    return true;
}

}  // namespace korvel::cli

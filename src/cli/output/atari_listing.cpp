/*
 * Turns one directory entry into JSON for the command line. The kind is worked out first from
 * flag, size and file class, then the fixed-width name is cut into name and extension.
 */
#include "cli/output/atari_listing.h"

#include "common/strings.h"

namespace korvel::cli::inline output {

namespace {

const char* kindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Directory:
            return "directory";
        case EntryKind::Comment:
            return "comment";
        case EntryKind::File:
            break;
    }
    return "file";
}

}  // namespace

EntryKind entryKind(const disk::AtariDisk& disk, const disk::AFILES& entry) {
    // Tested before the size, so a directory of 0 sectors is not taken for a comment.
    if (entry.ATTR == disk::DIRECTORY_FLAG) return EntryKind::Directory;
    if (entry.SIZE != 0) return EntryKind::File;
    const std::string type = disk.FILETYP(common::SUCHEEXT(entry.NAME));
    // The class is compared as text, so this row must stay the wording FILETYP gives for an
    // unknown class.
    return type == disk.sprache->tx(lang::H_STA_ROWS, 3) ? EntryKind::Comment : EntryKind::File;
}

nlohmann::ordered_json entryJson(const disk::AtariDisk& disk, const disk::AFILES& entry,
                                 const std::string& path) {
    const EntryKind kind = entryKind(disk, entry);
    // The listed name is "NNNNNNNN.EEE" for a file; a subdirectory (">" appended) or a name
    // starting with a space keeps its 11 characters without the ".".
    const std::string& n = entry.NAME;
    const bool dotted = entry.ATTR != disk::DIRECTORY_FLAG && !n.empty() && n[0] != ' ';
    const std::size_t extAt = dotted ? 9 : 8;
    nlohmann::ordered_json j;
    j["path"] = path;
    j["name"] = common::ENTFLEER(n.substr(0, 8));
    // The length test keeps substr from throwing on a short name; taking three characters leaves
    // out the ">" of a directory.
    j["extension"] = n.size() > extAt ? common::ENTFLEER(n.substr(extAt, 3)) : std::string();
    j["sectors"] = entry.SIZE;
    j["start"] = entry.SECT;
    j["flag"] = entry.ATTR;
    j["kind"] = kindName(kind);
    return j;
}

}  // namespace korvel::cli::inline output

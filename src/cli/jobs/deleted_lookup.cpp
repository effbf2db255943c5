/*
 * Finds the deleted entries of a disk and puts what is known about them into words. lookUpDeleted
 * gathers the entries together with the table of sector holders they were judged by. deletedNamed
 * then picks the ones a typed path names and puts the best first, and surenessText and stopText
 * describe a single entry. stopText needs the same lookup the entry came from, because it names
 * the present holder of a sector from that table.
 */
#include "cli/jobs/deleted_lookup.h"

#include <algorithm>

#include "lang/doctor_texts.h"

namespace korvel::cli::inline jobs {

namespace {

std::string holderWords(const disk::SectorHolders& holders, int32_t s) {
    // A holder number of zero or more is an entry of the tree. Negative ones are fixed codes, or a
    // directory counted downwards from HOLDER_DIRECTORY: that value itself means directory 0, one
    // less means directory 1.
    const int32_t h = holders.holderOf(s);
    if (h >= 0) return holders.tree.displayPath(h);
    if (h == disk::HOLDER_BOOT) return "boot sectors";
    if (h == disk::HOLDER_VTOC) return "VTOC";
    const std::string dir = holders.tree.directoryPath(disk::HOLDER_DIRECTORY - h);
    return dir.empty() ? "the root directory" : "directory " + dir;
}

// Both the typed path and the stored ones go through this key, so they compare equal however the
// separators were typed.
std::string typedKey(std::string_view path) {
    std::string key;
    for (const std::string& part : splitAtariPath(path))
        key += (key.empty() ? "" : ">") + nameKey(part);
    return key;
}

}  // namespace

std::string doctorCliText(const CliSession& session, DoctorCliMsg msg, std::string_view a,
                          std::string_view b) {
    std::string text(session.tx(DOCTOR_CLI_ROWS, msg));
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, a);
    if (const auto at = text.find("%2"); at != std::string::npos) text.replace(at, 2, b);
    return text;
}

DeletedLookup lookUpDeleted(const disk::AtariDisk& disk) {
    DeletedLookup lookup;
    // The check has to run first: it fills the holder table that the search for deleted files
    // reads.
    disk::checkDisk(disk, lookup.holders);
    lookup.files = disk::findDeletedFiles(disk, lookup.holders);
    return lookup;
}

// The pointers lead into lookup.files, so the lookup must outlive the result and its list must not
// change meanwhile. No match gives an empty list.
std::vector<const disk::DeletedFile*> deletedNamed(const DeletedLookup& lookup,
                                                   std::string_view typed) {
    const std::string key = typedKey(typed);
    std::vector<const disk::DeletedFile*> out;
    for (const disk::DeletedFile& f : lookup.files)
        if (typedKey(f.path) == key) out.push_back(&f);
    // Whole files come before all others whatever their size; within each group more sectors win.
    // A whole file of 2 sectors, a partial one of 9 and a partial one of 3 end up in that order,
    // and ties stay in the order found.
    std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
        if ((a->recovery == disk::Recovery::Whole) != (b->recovery == disk::Recovery::Whole))
            return a->recovery == disk::Recovery::Whole;
        return a->sectors.size() > b->sectors.size();
    });
    return out;
}

std::string surenessText(const CliSession& session, const disk::DeletedFile& f) {
    switch (f.recovery) {
        case disk::Recovery::Whole:
            return lang::doctorText(session.sprache, lang::DR_RECOVERY_WHOLE);
        case disk::Recovery::Partial:
            return lang::doctorText(session.sprache, lang::DR_RECOVERY_PARTIAL,
                                    std::to_string(f.sectors.size()), std::to_string(f.count));
        default:
            return lang::doctorText(session.sprache, lang::DR_RECOVERY_NONE);
    }
}

std::string stopText(const CliSession& session, const DeletedLookup& lookup,
                     const disk::DeletedFile& f) {
    const std::string at = std::to_string(f.stopSector);
    switch (f.stop) {
        case disk::DeletedStop::None:
            return "";
        case disk::DeletedStop::NoChain:
            return doctorCliText(session, DC_STOP_NO_CHAIN);
        case disk::DeletedStop::Held:
            return doctorCliText(session, DC_STOP_HELD, at,
                                 holderWords(lookup.holders, f.stopSector));
        case disk::DeletedStop::FileNumber:
            return doctorCliText(session, DC_STOP_FILE_NUMBER, at);
        case disk::DeletedStop::ByteCount:
            return doctorCliText(session, DC_STOP_BYTE_COUNT, at);
        case disk::DeletedStop::Loops:
            return doctorCliText(session, DC_STOP_LOOPS, at);
        case disk::DeletedStop::Short:
            return doctorCliText(session, DC_STOP_SHORT);
        case disk::DeletedStop::Long:
            return doctorCliText(session, DC_STOP_LONG);
        case disk::DeletedStop::MarkedUsed:
            return doctorCliText(session, DC_STOP_MARKED_USED);
    }
    return "";
}

}  // namespace korvel::cli::inline jobs

/*
 * Repairs the structures of one disk image and words what a check finds. runRepair opens the image
 * through openForChange, lets the editor repair it in memory and checks the result again. Repairs
 * are gathered in a ChangeLog as text and as JSON, while findings that remain are added to the
 * text alone. Only if something changed does finishChange save and print it, by the same rules as
 * for other edits.
 */
#include "cli/jobs/check_repair.h"

#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "cli/texts/cli_texts.h"
#include "disk/dos2/disk_edit_check.h"

namespace korvel::cli::inline jobs {

namespace {

struct RepairRow {
    disk::RepairKind kind;
    const char* key;
};
// The size must match the number of rows: a larger one would add rows with a null key, and
// changeLine builds a string from the key.
constexpr std::array<RepairRow, 10> REPAIR_KEYS = {{
    {disk::RepairKind::MarkedUsed, "marked_used"},
    {disk::RepairKind::MarkedFree, "marked_free"},
    {disk::RepairKind::FreeCount, "free_count"},
    {disk::RepairKind::SectorCount, "sector_count"},
    {disk::RepairKind::Closed, "closed"},
    {disk::RepairKind::FileNumber, "file_number"},
    {disk::RepairKind::DosCode, "dos_code"},
    {disk::RepairKind::TotalSectors, "total_sectors"},
    {disk::RepairKind::FileFlag, "file_flag"},
    {disk::RepairKind::Restored, "restored"},
}};

// A kind without a row gives an empty key, which would show as an empty "action" in the JSON.
const char* keyOf(disk::RepairKind kind) {
    for (const RepairRow& r : REPAIR_KEYS)
        if (r.kind == kind) return r.key;
    return "";
}

std::string withValue(std::string text, std::string_view mark, const std::string& value) {
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

// "VTOC: marked_used 4-6 (repaired)", "GAME.COM: sector_count 3 -> 4 (repaired)",
// "B.DAT: restored 10-45 (repaired)".
std::string changeLine(const CliSession& session, const disk::RepairChange& c) {
    // A change without a path belongs to the disk and not to a file, so it is listed under VTOC.
    std::string line = (c.path.empty() ? std::string("VTOC") : c.path) + ": " + keyOf(c.kind);
    if (!c.sectors.empty()) line += " " + disk::sectorRanges(c.sectors);
    // These three kinds are told by their sector list alone; the others show a value before and
    // after.
    if (c.kind != disk::RepairKind::MarkedUsed && c.kind != disk::RepairKind::MarkedFree &&
        c.kind != disk::RepairKind::Restored)
        line += " " + std::to_string(c.before) + " -> " + std::to_string(c.after);
    return line + " (" + writeText(session, W_REPAIRED) + ")\n";
}

}  // namespace

// Only PastEndMark is worded from the session's texts; other kinds keep the wording of
// findingText. For a single entry %1 is `other`, for several %1 is the count and %2 is `other`.
// The count goes in first, so a mark that happens to stand in `other` is not filled by mistake.
std::string findingLine(const CliSession& session, const disk::Finding& f) {
    if (f.kind != disk::FindingKind::PastEndMark) return disk::findingText(f);
    const bool one = f.actual == 1;
    std::string text(session.tx(CLI_MSG_ROWS, one ? CLI_PAST_END_ONE : CLI_PAST_END_MANY));
    text =
        one ? withValue(std::move(text), "%1", f.other)
            : withValue(withValue(std::move(text), "%1", std::to_string(f.actual)), "%2", f.other);
    return f.path.empty() ? text : f.path + ": " + text;
}

// Not to be combined with addChangeOptions on one command: both add --output and --backup, and
// CLI11 throws when an option is added twice. --json is not added here, yet runRepair reads
// `o.json`.
void addRepairOptions(CLI::App& cmd, bool& repair, ChangeOptions& o) {
    cmd.add_flag("--repair", repair,
                 "Fix the bitmap, free counts, sector counts, open files and file numbers; "
                 "list files hidden past a directory's end mark again");
    cmd.add_option("-o,--output", o.output,
                   "--repair: write the result to this new image, IMAGE untouched");
    cmd.add_flag("--backup", o.backup, "--repair: keep the image as it was in IMAGE.bak");
    cmd.add_flag("--force", o.force, "--repair: replace an existing -o file");
    cmd.add_option("--dos", o.dos, "--repair: the disk's DOS when it cannot be told")
        ->check(CLI::IsMember({"dos2", "dos25", "mydos"}));
}

// `o` is a copy, so the image path can be filled in without touching the caller's options.
int runRepair(CliSession& session, const std::vector<std::string>& images,
              const std::vector<std::string>& folders, ChangeOptions o) {
    if (images.size() != 1 || !folders.empty())
        throw CLI::ValidationError("--repair", "takes exactly one IMAGE");
    o.image = images.front();
    auto opened = openForChange(session, o);
    if (!opened) return EXIT_ERROR;
    // Changes the image inside the editor only; the list tells what was done.
    const std::vector<disk::RepairChange> changes = opened->editor.repair();
    ChangeLog log;
    for (const disk::RepairChange& c : changes) {
        log.text += changeLine(session, c);
        nlohmann::ordered_json j;
        j["action"] = keyOf(c.kind);
        j["path"] = c.path;
        j["sectors"] = c.sectors;
        j["before"] = c.before;
        j["after"] = c.after;
        log.actions.push_back(std::move(j));
    }
    // Checked after the repair, so the findings listed here are those that the repair left behind.
    const disk::CheckReport after = disk::checkImage(opened->editor.image());
    for (const disk::Finding& f : after.findings)
        log.text += findingLine(session, f) + " (" + writeText(session, W_NOT_REPAIRED) + ")\n";
    // Without changes nothing is saved, so -o creates no file either. The status still tells
    // whether the disk is healthy: damage that could not be repaired gives EXIT_ERROR.
    if (changes.empty()) {
        const std::string text =
            log.text + o.image + ": " + writeText(session, W_NOTHING_TO_REPAIR) + "\n";
        writeStdout(session, o.json ? jsonText({{"image", o.image},
                                                {"actions", log.actions},
                                                {"healthy", after.healthy()}})
                                    : text);
        return after.healthy() ? EXIT_OK : EXIT_ERROR;
    }
    const int status =
        finishChange(session, o, opened->editor, &opened->update, &opened->before, log);
    // finishChange also saves a disk that stays damaged but is no worse than before. Such a run
    // ends with EXIT_ERROR although the repaired image has been written.
    return status == EXIT_OK && after.healthy() ? EXIT_OK : EXIT_ERROR;
}

}  // namespace korvel::cli::inline jobs

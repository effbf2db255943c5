/*
 * Carries one edit of a disk image from the file through memory and back to a file. openForChange
 * reads the image and hands over its bytes, a report on its state and an editor. The caller then
 * edits in memory and records each step in a ChangeLog, and finishChange checks the result, saves
 * it and prints the log. The image is written only in finishChange, so a command that gives up
 * earlier leaves the file alone.
 */
#include "cli/image_change.h"

#include <map>

#include "cli/cli_output.h"
#include "cli/json_output.h"
#include "common/io_error.h"
#include "disk/disk_edit_check.h"
#include "disk/disk_internal.h"
#include "disk/file_io.h"
#include "disk/image_save.h"

namespace korvel::cli {

namespace {

// The largest image an ATR header can describe, and a little more to notice a larger file.
constexpr std::size_t MAX_IMAGE_BYTES = (std::size_t{1} << 24) * 16 + 17;

// Must hold a row for each value that a --dos option accepts: openForChange looks the name up with
// at(), which throws for a missing one.
const std::map<std::string, disk::DosKind> DOS_NAMES = {{"dos2", disk::DosKind::Dos2},
                                                        {"dos25", disk::DosKind::Dos25},
                                                        {"mydos", disk::DosKind::MyDos}};

// Replaces the first `mark` only; a text without it comes back unchanged.
std::string replaced(std::string text, std::string_view mark, const std::string& value) {
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

void addChangeOptions(CLI::App& cmd, ChangeOptions& o, bool withDos) {
    cmd.add_option("-o,--output", o.output, "Write the result to this image; IMAGE stays as it is");
    cmd.add_flag("--json", o.json, "Report what was done as JSON");
    cmd.add_flag("--backup", o.backup, "Keep the image as it was in IMAGE.bak");
    if (withDos)
        cmd.add_option("--dos", o.dos, "The disk's DOS when it cannot be told: dos2, dos25, mydos")
            ->check(CLI::IsMember({"dos2", "dos25", "mydos"}));
}

// Messages without marks ignore the numbers. With a = 3 and b = 1, "%1 of %2" becomes "3 of 1";
// the inserted values are plain numbers, so filling %1 cannot bring in a new %2.
std::string writeText(const CliSession& session, WriteMsg msg, int64_t a, int64_t b) {
    std::string text(session.tx(WRITE_MSG_ROWS, msg));
    return replaced(replaced(std::move(text), "%1", std::to_string(a)), "%2", std::to_string(b));
}

// Each call extends the text and the JSON together, so finishChange can print either one without
// knowing which edits were made.
void ChangeLog::add(CliSession& session, std::string_view action, WriteMsg msg,
                    const disk::EditDone& d) {
    text += d.path + ": " + writeText(session, msg) + "\n";
    nlohmann::ordered_json j;
    j["action"] = action;
    j["path"] = d.path;
    j["sectors"] = d.sectors;
    j["first_sector"] = d.first;
    actions.push_back(std::move(j));
}

// Returns EXIT_ERROR in each case, so a command can report and end in one statement.
int failEdit(CliSession& session, const disk::EditError& error) {
    std::string text = writeText(session, writeMsgFor(error.kind), error.needed, error.available);
    if (error.bitmapDamaged) text += " " + writeText(session, W_BITMAP_DAMAGED);
    session.reportError(text, error.subject);
    return EXIT_ERROR;
}

std::optional<OpenedImage> openForChange(CliSession& session, const ChangeOptions& o) {
    std::vector<uint8_t> bytes;
    if (const int err = disk::fileio::readAll(o.image, MAX_IMAGE_BYTES, bytes)) {
        common::IO_FEHLER(session.dialogs, common::ioCodeFromErrno(err));
        return std::nullopt;
    }
    std::optional<disk::DosKind> dos;
    // Without --dos the value stays empty, and the editor has to tell the DOS from the disk.
    if (!o.dos.empty()) dos = DOS_NAMES.at(o.dos);
    disk::EditError error;
    auto editor = disk::DiskEditor::open(bytes, disk::isXfdName(o.image), dos, error);
    if (!editor) {
        failEdit(session, {error.kind, o.image, 0, 0});
        return std::nullopt;
    }
    // Must come before the return, which moves the editor away. finishChange needs this report to
    // tell old damage from damage done by the edit.
    disk::CheckReport before = disk::checkImage(editor->image());
    return OpenedImage{std::move(bytes), std::move(before), std::move(*editor)};
}

// A null `before` counts as a healthy start, so damage of any kind in the result is then refused.
// An empty `original` means there is nothing to back up.
int finishChange(CliSession& session, const ChangeOptions& o, const disk::DiskEditor& editor,
                 const std::vector<uint8_t>& original, const disk::CheckReport* before,
                 const ChangeLog& log) {
    const disk::CheckReport after = disk::checkImage(editor.image());
    const bool damagedBefore = before && !before->healthy();
    // Damage is accepted only if the image was damaged already and has not become worse. This runs
    // before saving, so a refused result never replaces a file.
    if (!after.healthy() && (!damagedBefore || disk::worseThan(after, *before))) {
        session.reportError(writeText(session, W_RESULT_DAMAGED),
                            disk::findingText(after.findings.front()));
        return EXIT_ERROR;
    }
    if (damagedBefore && !after.healthy())
        session.dialogs.message(writeText(session, W_STAYS_DAMAGED) + ": " + o.image,
                                platform::Icon::Warning, platform::Buttons::Ok);
    const std::string target = o.output.empty() ? o.image : o.output;
    const std::vector<uint8_t> bytes = editor.bytes();
    // With -o the image itself stays as it is, so --backup has no effect then.
    const bool backup = o.backup && o.output.empty() && !original.empty();
    if (const int32_t code = disk::saveImage(target, bytes, backup, original)) {
        common::IO_FEHLER(session.dialogs, code);
        return EXIT_ERROR;
    }
    const int32_t free = editor.dosFreeSectors();
    if (o.json) {
        nlohmann::ordered_json j;
        j["image"] = target;
        j["actions"] = log.actions;
        j["free_sectors"] = free;
        j["healthy"] = after.healthy();
        if (backup) j["backup"] = target + ".bak";
        // The image is already saved here: EXIT_ERROR from a failed write to stdout does not mean
        // that the file is unchanged.
        return writeStdout(session, jsonText(std::move(j))) ? EXIT_OK : EXIT_ERROR;
    }
    const std::string text = log.text + target + ": " + writeText(session, W_WRITTEN, free) + "\n";
    return writeStdout(session, text) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace korvel::cli

/*
 * Carries a change to a disk image from opening to the final report. openForChange yields the
 * image, its health before the change and an editor. The command edits through that editor and
 * records each step in a ChangeLog, then finishChange checks the result in memory, saves it and
 * prints the log. A refusal on the way goes through failEdit or failSave, which turn an error
 * value into a message and an exit status. The health report taken at opening is what decides
 * later whether a damaged result may still be written.
 */
#include "cli/jobs/image_change.h"

#include <map>

#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "cli/texts/identity_texts.h"
#include "common/io_error.h"
#include "disk/containers/packed_image.h"
#include "disk/disk_internal.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_edit_check.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline jobs {

namespace {

// The keys must match the names that --dos accepts in addChangeOptions: openForChange looks the
// option up with at(), which throws for a name missing here.
const std::map<std::string, disk::DosKind> DOS_NAMES = {{"dos2", disk::DosKind::Dos2},
                                                        {"dos25", disk::DosKind::Dos25},
                                                        {"mydos", disk::DosKind::MyDos}};

// Replaces the first occurrence of the mark only; a text without the mark comes back unchanged.
std::string replaced(std::string text, std::string_view mark, const std::string& value) {
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

// CLI11 keeps references to the fields of `o` and fills them while parsing, so `o` must live at
// least until then. The image path is not bound here; the command has to set it itself.
void addChangeOptions(CLI::App& cmd, ChangeOptions& o, bool withDos, bool withForce) {
    cmd.add_option("-o,--output", o.output,
                   "Write the result to this new image; IMAGE stays as it is");
    if (withForce) cmd.add_flag("--force", o.force, "Replace an existing -o file");
    cmd.add_flag("--json", o.json, "Report what was done as JSON");
    cmd.add_flag("--backup", o.backup, "Keep the image as it was in IMAGE.bak");
    if (withDos)
        cmd.add_option("--dos", o.dos, "The disk's DOS when it cannot be told: dos2, dos25, mydos")
            ->check(CLI::IsMember({"dos2", "dos25", "mydos"}));
}

std::string writeText(const CliSession& session, WriteMsg msg, int64_t a, int64_t b) {
    std::string text(session.tx(WRITE_MSG_ROWS, msg));
    // %1 is filled first. The values are plain numbers, so the first one can't bring in a %2 that
    // the second replacement would hit.
    return replaced(replaced(std::move(text), "%1", std::to_string(a)), "%2", std::to_string(b));
}

// Adds the same step to both reports, since the choice between text and JSON is made only in
// finishChange.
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

int failEdit(CliSession& session, const disk::EditError& error, WriteMsg hint) {
    // A doubt about the DOS names the sector concerned.
    const bool dos = error.kind == disk::EditErrorKind::NotThisDos;
    // Chooses the number for %1: the sector in doubt for NotThisDos, the depth limit for TooDeep,
    // otherwise the amount needed. %2 is the available amount in every case.
    const int64_t first = dos                                          ? error.available
                          : error.kind == disk::EditErrorKind::TooDeep ? disk::MAX_DIRECTORY_DEPTH
                                                                       : error.needed;
    std::string text = writeText(session, writeMsgFor(error), first, error.available);
    if (error.bitmapDamaged) text += " " + writeText(session, W_BITMAP_DAMAGED);
    // The zero value of WriteMsg stands for "no hint", so the message with that value can't be
    // used as one.
    if (hint != WriteMsg{}) text += " (" + writeText(session, hint) + ")";
    session.reportError(text, error.subject);
    return EXIT_ERROR;
}

// The error box takes the file's name from the session's context, so the path is put there for the
// one call and the former context restored afterwards.
void reportIoError(CliSession& session, const std::string& path, int32_t code) {
    const std::string context = session.dialogs.context;
    session.dialogs.context = path;
    platform::IO_FEHLER(session.dialogs, code);
    session.dialogs.context = context;
}

// Statuses that need a second name, an I/O code or no message at all are handled in the switch;
// the others need only a text and the path, and come from the table below. A new status must go
// into one of the two, or at() throws.
int failSave(CliSession& session, const disk::SaveResult& r) {
    using S = disk::SaveStatus;
    switch (r.status) {
        case S::Ok:
            return EXIT_OK;
        case S::Failed:
            reportIoError(session, r.path, r.ioCode);
            return EXIT_ERROR;
        case S::Link:
            session.reportError(writeText(session, W_SAVE_LINK),
                                r.other.empty() ? r.path : r.path + " -> " + r.other);
            return EXIT_ERROR;
        case S::GroupNotKept:
            session.reportError(writeText(session, W_GROUP_NOT_KEPT),
                                r.path + " (" + r.other + ")");
            return EXIT_ERROR;
        case S::NotFlushed:
            session.reportError(writeText(session, W_NOT_FLUSHED),
                                r.path + ": " + common::ioErrorWords(r.ioCode));
            return EXIT_ERROR;
        default:
            break;
    }
    static const std::map<S, WriteMsg> ROWS = {{S::NotAFile, W_SAVE_NOT_A_FILE},
                                               {S::ReadOnly, W_SAVE_READ_ONLY},
                                               {S::Busy, W_SAVE_BUSY},
                                               {S::Changed, W_SAVE_CHANGED},
                                               {S::OutputExists, W_IMAGE_EXISTS},
                                               {S::OutputIsImage, W_OUTPUT_IS_IMAGE},
                                               {S::OwnerNotKept, W_OWNER_NOT_KEPT},
                                               {S::ModesNotKept, W_MODES_NOT_KEPT},
                                               {S::FolderNotWritable, W_FOLDER_NOT_WRITABLE}};
    // The lock wait is passed in seconds for %1; texts without that mark ignore it.
    session.reportError(writeText(session, ROWS.at(r.status), disk::DEFAULT_LOCK_WAIT_MS / 1000),
                        r.path);
    return EXIT_ERROR;
}

std::optional<OpenedImage> openForChange(CliSession& session, const ChangeOptions& o) {
    disk::SaveResult result;
    auto update = disk::ImageUpdate::open(o.image, o.output.empty(), result);
    if (!update) {
        failSave(session, result);
        return std::nullopt;
    }
    // A packed image is changed only once it is a plain one: written back unpacked it would
    // stand under a name that says packed.
    if (disk::packingOf(update->bytes(), o.image) != disk::Packing::None) {
        session.reportError(session.tx(IDENTITY_ROWS, ID_PACKED_CHANGE), o.image);
        return std::nullopt;
    }
    // Without --dos this stays empty and the kind of DOS is left for the editor to detect.
    std::optional<disk::DosKind> dos;
    if (!o.dos.empty()) dos = DOS_NAMES.at(o.dos);
    disk::EditError error;
    auto editor = disk::DiskEditor::open(update->bytes(), disk::isXfdName(o.image), dos, error);
    if (!editor) {
        error.subject = o.image;
        failEdit(session, error);
        return std::nullopt;
    }
    // Taken before any edit, as the baseline finishChange compares with. It must also come before
    // the editor is moved into the result.
    disk::CheckReport before = disk::checkImage(editor->image());
    return OpenedImage{std::move(*update), std::move(before), std::move(*editor)};
}

// Nothing reaches the disk until the in-memory check has passed.
int finishChange(CliSession& session, const ChangeOptions& o, const disk::DiskEditor& editor,
                 const disk::ImageUpdate* update, const disk::CheckReport* before,
                 const ChangeLog& log) {
    const disk::CheckReport after = disk::checkImage(editor.image());
    const bool damagedBefore = before && !before->healthy();
    // A healthy or new image must come out healthy. One that was damaged already may stay so, as
    // long as it is not worse: otherwise a damaged disk could not be changed at all. Without
    // `before`, damagedBefore is false, so any damage refuses the save.
    if (!after.healthy() && (!damagedBefore || disk::worseThan(after, *before))) {
        session.reportError(writeText(session, W_RESULT_DAMAGED),
                            disk::findingText(after.findings.front()));
        return EXIT_ERROR;
    }
    if (damagedBefore && !after.healthy())
        session.dialogs.message(writeText(session, W_STAYS_DAMAGED) + ": " + o.image,
                                platform::Icon::Warning, platform::Buttons::Ok);
    const std::string target = o.output.empty() ? o.image : o.output;
    // Written from where the sectors lie: a copy of a large image costs more than the change.
    const disk::ImageFileParts parts = disk::imageParts(editor.image());
    const std::vector<disk::ImagePiece> pieces = parts.pieces();
    // A backup is made only when an existing image is overwritten in place; with -o the original
    // stays as it is, and a new image has no former state to keep.
    const bool backup = o.backup && o.output.empty() && update;
    const disk::SaveResult saved = update ? update->save(pieces, {o.output, o.force, backup})
                                          : disk::saveNewImage(o.image, pieces, o.force);
    // written() and ok() are asked separately: a save that put the file in place but then failed
    // still gets its report below, and the failure decides the exit status at the end.
    if (!saved.written()) return failSave(session, saved);
    if (saved.links > 1)
        session.dialogs.message(
            writeText(session, W_HARD_LINKS, static_cast<int64_t>(saved.links)) + ": " + target,
            platform::Icon::Warning, platform::Buttons::Ok);
    const int32_t free = editor.dosFreeSectors();
    if (o.json) {
        nlohmann::ordered_json j;
        j["image"] = target;
        j["actions"] = log.actions;
        j["free_sectors"] = free;
        j["healthy"] = after.healthy();
        if (backup) j["backup"] = target + ".bak";
        // The image is already saved here, so an error status from a failed output doesn't mean
        // the change was undone.
        if (!writeStdout(session, jsonText(std::move(j)))) return EXIT_ERROR;
    } else {
        const std::string text =
            log.text + target + ": " + writeText(session, W_WRITTEN, free) + "\n";
        if (!writeStdout(session, text)) return EXIT_ERROR;
    }
    // Written, but a failing stick may still lose it: no success.
    return saved.ok() ? EXIT_OK : failSave(session, saved);
}

}  // namespace korvel::cli::inline jobs

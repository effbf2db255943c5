// korvel-cli undelete: deleted DOS 2 / MyDOS files listed with how sure their recovery is, and
// the ones whose whole chain is still theirs brought back, through the same locked, checked
// save as every change.
#include <memory>

#include "cli/jobs/deleted_lookup.h"
#include "cli/jobs/image_change.h"
#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "platform/dialogs.h"

namespace korvel::cli::inline commands {

namespace {

struct UndeleteOptions {
    ChangeOptions change;  // IMAGE, -o, --json, --backup, --dos, --force
    // Empty means list, even without --list.
    std::vector<std::string> names;
    std::string as;
    bool list = false;
};

// A deleted file carries only the index of its directory; the tree kept in the lookup turns that
// into the path the editor wants.
std::string dirPathOf(const DeletedLookup& lookup, const disk::DeletedFile& f) {
    return lookup.holders.tree.directoryPath(f.directory);
}

// Builds the text lines and the JSON entries in one pass and prints one of them, so both forms
// describe the same files in the same order. Nothing is changed here, so the image is opened
// without openForChange.
int runList(CliSession& session, const UndeleteOptions& o) {
    if (!session.openImage(o.change.image)) return EXIT_ERROR;
    const DeletedLookup lookup = lookUpDeleted(session.disk());
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    std::string text;
    for (const disk::DeletedFile& f : lookup.files) {
        const std::string why = stopText(session, lookup, f);
        // A line reads like "GAMES>OLD.COM  12 @45  " followed by the sureness: 12 sectors
        // starting at sector 45. The reason follows in brackets if there is one.
        text += f.path + "  " + std::to_string(f.count) + " @" + std::to_string(f.start) + "  " +
                surenessText(session, f) + (why.empty() ? "" : " (" + why + ")") + "\n";
        nlohmann::ordered_json j;
        j["path"] = f.path;
        j["slot"] = f.slot;
        j["sectors"] = f.count;
        j["first_sector"] = f.start;
        j["recovery"] = disk::recoveryKey(f.recovery);
        // The sectors field is the file's count, this one the number of sectors in its provable
        // list; with 12 and 9, three cannot be shown to belong to it.
        j["provable_sectors"] = f.sectors.size();
        // The three stop fields exist only when something stopped the chain, so a reader of the
        // JSON must test for them.
        if (f.stop != disk::DeletedStop::None) {
            j["stop"] = disk::deletedStopKey(f.stop);
            j["stop_sector"] = f.stopSector;
            j["reason"] = why;
        }
        files.push_back(std::move(j));
    }
    if (o.change.json) {
        nlohmann::ordered_json j;
        j["image"] = o.change.image;
        j["deleted"] = std::move(files);
        return writeStdout(session, jsonText(std::move(j))) ? EXIT_OK : EXIT_ERROR;
    }
    // Only the text form needs a sentence for this; in JSON an empty array says the same.
    if (lookup.files.empty()) text = doctorCliText(session, DC_NONE_ON_DISK) + "\n";
    return writeStdout(session, text) ? EXIT_OK : EXIT_ERROR;
}

// Restores the named files in the editor's memory and saves once at the end. One name that is not
// found, not whole or refused by the editor ends the command before finishChange, so none of the
// names is saved.
int runRestore(CliSession& session, const UndeleteOptions& o) {
    if (!o.as.empty() && o.names.size() != 1) {
        session.reportError(doctorCliText(session, DC_AS_ONE_NAME));
        return EXIT_ERROR;
    }
    // Checked before the image is opened. Later it also serves as the flag for whether --as was
    // given.
    std::optional<disk::AtariName> as;
    if (!o.as.empty()) {
        as = disk::typedName(o.as);
        if (!as) return failEdit(session, {disk::EditErrorKind::BadName, o.as, 0, 0});
    }
    auto opened = openForChange(session, o.change);
    if (!opened) return EXIT_ERROR;
    // The deleted entries as the image to be changed holds them, read in place.
    platform::SilentDialogs silent;
    // Lets lookUpDeleted, which works on a disk, read the editor's image. The lookup is made once,
    // ahead of the loop, so each name is judged by the image as it was before the first restore.
    disk::AtariDisk view(silent, session.sprache);
    const disk::DiskImage& image = opened->editor.image();
    view.viewSectors(image.sectorSize, image.sectorCount, image.records);
    const DeletedLookup lookup = lookUpDeleted(view);
    ChangeLog log;
    for (const std::string& name : o.names) {
        // Yields pointers into the lookup, which must therefore outlive the loop. If several
        // deleted files match, the first is taken.
        const auto found = deletedNamed(lookup, name);
        if (found.empty()) {
            session.reportError(doctorCliText(session, DC_NO_DELETED), name);
            return EXIT_ERROR;
        }
        const disk::DeletedFile& f = *found.front();
        // Anything less than a whole chain is refused here, with the sureness, the reason if known
        // and a pointer to the other way of getting at the data.
        if (f.recovery != disk::Recovery::Whole) {
            const std::string why = stopText(session, lookup, f);
            session.reportError(doctorCliText(session, DC_NOT_WHOLE, surenessText(session, f)) +
                                    (why.empty() ? "" : ", " + why) + " (" +
                                    doctorCliText(session, DC_USE_GET) + ")",
                                f.path);
            return EXIT_ERROR;
        }
        disk::EditDone done;
        // The slot within the directory identifies the entry, not its name. A null pointer stands
        // for no new name; in that case a failure also suggests --as.
        const disk::EditError error =
            opened->editor.undelete(dirPathOf(lookup, f), f.slot, as ? &*as : nullptr, &done);
        if (error) return failEdit(session, error, as ? WriteMsg{} : W_HINT_AS);
        // Each restored file is logged twice, as a text line and as a JSON action.
        log.text += done.path + ": " +
                    doctorCliText(session, DC_RESTORED, std::to_string(done.sectors)) + "\n";
        nlohmann::ordered_json j;
        j["action"] = "undelete";
        j["path"] = done.path;
        j["sectors"] = done.sectors;
        j["first_sector"] = done.first;
        log.actions.push_back(std::move(j));
    }
    return finishChange(session, o.change, opened->editor, &opened->update, &opened->before, log);
}

// --list wins over names: with both given, nothing is restored.
int runUndelete(CliSession& session, const UndeleteOptions& o) {
    return o.list || o.names.empty() ? runList(session, o) : runRestore(session, o);
}

}  // namespace

// NAME is not marked as required, because leaving it out is how the plain listing is asked for.
void registerUndeleteCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<UndeleteOptions>();
    CLI::App* cmd = session.addCommand(
        app, "undelete",
        "List deleted files with how sure their recovery is; bring back the named ones",
        [&session, o] { return runUndelete(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->change.image, "ATR or XFD disk image")->required();
    cmd->add_option("NAME", o->names, "Deleted files to bring back, e.g. GAMES>OLD.COM");
    cmd->add_flag("--list", o->list, "Only list the deleted files (also without NAME)");
    cmd->add_option("--as", o->as, "Bring the one NAME back under this name");
    addChangeOptions(*cmd, o->change);
}

}  // namespace korvel::cli::inline commands

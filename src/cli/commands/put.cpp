// korvel-cli put: PC files added to a DOS 2 / MyDOS disk image.
// Every change is made in memory, checked, and written safely (see cli/jobs/image_change.h).
#include <filesystem>

#include "cli/jobs/image_change.h"
#include "cli/jobs/name_collisions.h"
#include "common/io_error.h"
#include "disk/disk_internal.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline commands {

namespace {

// The image path, the output options and force come from ChangeOptions, so openForChange and
// finishChange can take this struct as it is.
struct PutOptions : ChangeOptions {
    std::vector<std::string> files;
    std::string to;
    // Empty means each file keeps its own name; runPut accepts a value only together with exactly
    // one file.
    std::string as;
};

// Drops the folders: "games/OLD.COM" gives "OLD.COM". A path that ends in a slash gives an empty
// name.
std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// What put's options can do about an error.
WriteMsg putHint(const disk::EditError& error) {
    // Each hint names the option that gets past the error: another name for a bad one, --force for
    // one already taken. Other kinds get the zero value.
    if (error.kind == disk::EditErrorKind::BadName) return W_HINT_AS;
    if (error.kind == disk::EditErrorKind::Exists) return W_HINT_FORCE;
    return WriteMsg{};
}

// Puts the files one after another into the editor's copy of the image and leaves the saving to
// finishChange. Any failure returns before that call, so a bad third file also keeps the first two
// from being saved.
int runPut(CliSession& session, const PutOptions& o) {
    if (!o.as.empty() && o.files.size() != 1) {
        session.reportError(writeText(session, W_AS_ONE_FILE));
        return EXIT_ERROR;
    }
    // Compares the names before the image is opened. With --as there is just one file, so nothing
    // can collide.
    if (o.as.empty() && !atariNamesDistinct(session, o.files)) return EXIT_ERROR;
    auto opened = openForChange(session, o);
    if (!opened) return EXIT_ERROR;
    ChangeLog log;
    for (const std::string& file : o.files) {
        const std::string given = o.as.empty() ? fileName(file) : o.as;
        const auto name = disk::typedName(given);
        // The editor never sees a name that typedName refuses, so the BadName error is built here
        // from the text as given.
        if (!name) return failEdit(session, {disk::EditErrorKind::BadName, given, 0, 0}, W_HINT_AS);
        std::vector<uint8_t> data;
        // readAll gives 0 or an errno value, which is turned into the program's own code for the
        // second message.
        if (const int err = disk::fileio::readAll(file, MAX_PC_FILE_BYTES, data)) {
            session.reportError(writeText(session, W_READ_FAILED), file);
            platform::IO_FEHLER(session.dialogs, common::ioCodeFromErrno(err));
            return EXIT_ERROR;
        }
        disk::EditDone done;
        const disk::EditError error = opened->editor.put(o.to, *name, data, o.force, &done);
        if (error) return failEdit(session, error, putHint(error));
        log.add(session, "put", done.replaced ? W_REPLACED : W_ADDED, done);
    }
    return finishChange(session, o, opened->editor, &opened->update, &opened->before, log);
}

}  // namespace

void registerPutCommand(CLI::App& app, CliSession& session) {
    // Parsing and the callback run after this function has returned; the copy of the pointer held
    // by the callback keeps the bound fields alive until then.
    auto p = std::make_shared<PutOptions>();
    if (CLI::App* cmd = session.addCommand(app, "put", "Add PC files to a disk image",
                                           [&session, p] { return runPut(session, *p); })) {
        cmd->add_option("IMAGE", p->image, "ATR or XFD disk image")->required();
        cmd->add_option("PCFILE", p->files, "PC files to add")->required();
        cmd->add_option("--to", p->to, "Atari directory to add them to (MyDOS), e.g. GAMES");
        cmd->add_option("--as", p->as, "Atari name of the (single) file");
        // One flag serves two checks: runPut hands it to the editor for names inside the image,
        // and finishChange gets it with the options for the output file.
        cmd->add_flag("--force", p->force,
                      "Replace a file of the same name (and an existing -o file)");
        addChangeOptions(*cmd, *p, true, false);
    }
}

}  // namespace korvel::cli::inline commands

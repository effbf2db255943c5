// korvel-cli new, put, rm, mv, lock, unlock, mkdir and rmdir: changing DOS 2 / MyDOS disks.
// Every change is made in memory, checked, and written safely (see cli/jobs/image_change.h).
#include <filesystem>
#include <map>

#include "cli/jobs/blank_disk.h"
#include "cli/jobs/image_change.h"
#include "common/io_error.h"
#include "disk/disk_internal.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline commands {

namespace {

// The commands turn parsed options into edits on a DiskEditor, note each successful edit in a
// ChangeLog and pass both to finishChange as the last step. The command new starts from blankDisk;
// the others start from openForChange and also hand on its update and before state. A failed edit
// returns at once, so the edits made before it in the same run never reach finishChange. The
// commands that take Atari paths share runPaths and differ in the edit function they give it,
// while new and put have runners of their own.
struct NewOptions : ChangeOptions {
    std::string format;
    int32_t sectors = 0;
    int32_t sectorSize = 128;
    std::string boot;
};

// An empty `to` means the disk's root directory. `as` stands in for the name taken from the PC
// path and is accepted with exactly one file.
struct PutOptions : ChangeOptions {
    std::vector<std::string> files;
    std::string to;
    std::string as;
};

// A command binds either path or paths, never both, and runPaths looks at path first. Only mv
// fills newName.
struct PathsOptions : ChangeOptions {
    std::vector<std::string> paths;
    // Commands of one path take it as a plain string: a vector positional would swallow the
    // positionals after it (mv IMAGE PATH NEWNAME).
    std::string path;
    std::string newName;
};

// Drops the folders of a PC path: "games/PACMAN.COM" gives "PACMAN.COM". A path ending in a slash
// gives an empty string.
std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// What put's options can do about an error.
WriteMsg putHint(const disk::EditError& error) {
    if (error.kind == disk::EditErrorKind::BadName) return W_HINT_AS;
    if (error.kind == disk::EditErrorKind::Exists) return W_HINT_FORCE;
    // For other errors no option of put helps, so the value-initialised message stands for no
    // hint.
    return WriteMsg{};
}

}  // namespace

namespace {

int runNew(CliSession& session, const NewOptions& o) {
    auto editor = blankDisk(session, o.image, o.format, o.sectors, o.sectorSize, o.force, o.boot);
    if (!editor) return EXIT_ERROR;
    ChangeLog log;
    // The sector count comes from the layout of the finished disk, not from --sectors, which is 0
    // when the user leaves it out.
    log.add(session, "new", W_FORMATTED, {o.image, editor->layout().usableSectors(), 0});
    ChangeOptions out = o;
    out.output.clear();
    // The two null pointers stand where put passes the opened image's update and before state; a
    // new disk has neither.
    return finishChange(session, out, *editor, nullptr, nullptr, log);
}

int runPut(CliSession& session, const PutOptions& o) {
    // One name cannot serve several files. This is tested before the image is opened, so a wrong
    // call costs no disk work.
    if (!o.as.empty() && o.files.size() != 1) {
        session.reportError(writeText(session, W_AS_ONE_FILE));
        return EXIT_ERROR;
    }
    auto opened = openForChange(session, o);
    if (!opened) return EXIT_ERROR;
    ChangeLog log;
    for (const std::string& file : o.files) {
        const std::string given = o.as.empty() ? fileName(file) : o.as;
        const auto name = disk::typedName(given);
        if (!name) return failEdit(session, {disk::EditErrorKind::BadName, given, 0, 0}, W_HINT_AS);
        std::vector<uint8_t> data;
        // A file that cannot be read ends the whole run, and files already put into the editor are
        // dropped with it.
        if (const int err = disk::fileio::readAll(file, MAX_PC_FILE_BYTES, data)) {
            session.reportError(writeText(session, W_READ_FAILED), file);
            platform::IO_FEHLER(session.dialogs, common::ioCodeFromErrno(err));
            return EXIT_ERROR;
        }
        disk::EditDone done;
        const disk::EditError error = opened->editor.put(o.to, *name, data, o.force, &done);
        if (error) return failEdit(session, error, putHint(error));
        // The editor reports whether a file of that name was there, so the log tells a replacement
        // from an addition even when --force was given but not needed.
        log.add(session, "put", done.replaced ? W_REPLACED : W_ADDED, done);
    }
    return finishChange(session, o, opened->editor, &opened->update, &opened->before, log);
}

using PathEdit = disk::EditError (disk::DiskEditor::*)(std::string_view, disk::EditDone*);

// name is both the command word and the action in the log. The struct is copied into callbacks
// that run later, so its pointers must outlive registration, as string literals do.
struct PathCommand {
    const char* name;
    const char* help;
    WriteMsg done;
};

int runPaths(CliSession& session, const PathsOptions& o, const PathCommand& c,
             const std::function<disk::EditError(disk::DiskEditor&, const std::string&,
                                                 disk::EditDone&)>& edit) {
    auto opened = openForChange(session, o);
    if (!opened) return EXIT_ERROR;
    ChangeLog log;
    // mkdir fills path, say with "GAMES>ARCADE", which becomes a list of one; rm leaves path empty
    // and its paths are used.
    const std::vector<std::string> paths = o.path.empty() ? o.paths : std::vector{o.path};
    // The edits run in order on one editor, so each path meets the disk as the earlier ones left
    // it.
    for (const std::string& path : paths) {
        disk::EditDone done;
        if (const disk::EditError error = edit(opened->editor, path, done))
            return failEdit(session, error);
        log.add(session, c.name, c.done, done);
    }
    return finishChange(session, o, opened->editor, &opened->update, &opened->before, log);
}

// c and edit are captured by value because the command runs after this call has ended. The shared
// options object lives on in the callback, so the references the parser writes through stay valid.
void addPathsCommand(
    CLI::App& app, CliSession& session, const PathCommand& c,
    std::function<disk::EditError(disk::DiskEditor&, const std::string&, disk::EditDone&)> edit,
    bool many) {
    auto o = std::make_shared<PathsOptions>();
    CLI::App* cmd = session.addCommand(
        app, c.name, c.help, [&session, o, c, edit] { return runPaths(session, *o, c, edit); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->image, "ATR or XFD disk image")->required();
    // `many` must match how the command is meant to be used: it decides whether PATH takes a list
    // or exactly one value.
    if (many)
        cmd->add_option("PATH", o->paths, "Atari paths, e.g. GAMES>PACMAN.COM")->required();
    else
        cmd->add_option("PATH", o->path, "Atari path, e.g. GAMES>ARCADE")->required();
    addChangeOptions(*cmd, *o);
}

}  // namespace

void registerWriteCommands(CLI::App& app, CliSession& session) {
    auto n = std::make_shared<NewOptions>();
    if (CLI::App* cmd = session.addCommand(app, "new", "Create a blank formatted disk image",
                                           [&session, n] { return runNew(session, *n); })) {
        cmd->add_option("IMAGE", n->image, "The new ATR or XFD image")->required();
        addFormatOptions(*cmd, n->format, n->sectors, n->sectorSize);
        cmd->add_option("--boot", n->boot, "Boot sectors to write (128, 256 or 384 bytes)");
        cmd->add_flag("--force", n->force, "Replace an existing file");
        cmd->add_flag("--json", n->json, "Report what was done as JSON");
    }

    auto p = std::make_shared<PutOptions>();
    if (CLI::App* cmd = session.addCommand(app, "put", "Add PC files to a disk image",
                                           [&session, p] { return runPut(session, *p); })) {
        cmd->add_option("IMAGE", p->image, "ATR or XFD disk image")->required();
        cmd->add_option("PCFILE", p->files, "PC files to add")->required();
        cmd->add_option("--to", p->to, "Atari directory to add them to (MyDOS), e.g. GAMES");
        cmd->add_option("--as", p->as, "Atari name of the (single) file");
        // One flag does two jobs: runPut gives it to the editor for a stored file of the same
        // name, and it travels in the options to finishChange for the output file.
        cmd->add_flag("--force", p->force,
                      "Replace a file of the same name (and an existing -o file)");
        addChangeOptions(*cmd, *p, true, false);
    }

    // Adapts a DiskEditor member function to the signature runPaths calls. fn is copied into the
    // inner lambda, so the result does not depend on `by` still existing.
    const auto by = [](PathEdit fn) {
        return [fn](disk::DiskEditor& e, const std::string& path, disk::EditDone& d) {
            return (e.*fn)(path, &d);
        };
    };
    addPathsCommand(app, session, {"rm", "Delete files from a disk image", W_REMOVED},
                    by(&disk::DiskEditor::remove), true);
    addPathsCommand(app, session, {"mkdir", "Make a MyDOS subdirectory", W_DIR_MADE},
                    by(&disk::DiskEditor::makeDirectory), false);
    addPathsCommand(app, session, {"rmdir", "Remove an empty MyDOS subdirectory", W_DIR_REMOVED},
                    by(&disk::DiskEditor::removeDirectory), false);
    // Both commands come from one body. The first pass registers "lock", which calls setLocked
    // with true, the second "unlock" with false; locked is captured by value because the loop
    // variable is gone when a command runs.
    for (const bool locked : {true, false})
        addPathsCommand(
            app, session,
            {locked ? "lock" : "unlock", locked ? "Lock files" : "Unlock files",
             locked ? W_LOCKED_DONE : W_UNLOCKED_DONE},
            [locked](disk::DiskEditor& e, const std::string& path, disk::EditDone& d) {
                return e.setLocked(path, locked, &d);
            },
            true);

    // mv is registered by hand because it has a third positional and a test of its own before
    // runPaths.
    auto m = std::make_shared<PathsOptions>();
    const PathCommand mv{"mv", "Rename a file or directory in place", W_RENAMED};
    if (CLI::App* cmd = session.addCommand(app, mv.name, mv.help, [&session, m, mv] {
            // A new name holding a path would be a move, which mv does not do.
            if (m->newName.find_first_of(">/") != std::string::npos) {
                // Refused before the image is opened: "GAMES>NEW.COM" ends here, "PUCMAN.COM" goes
                // on.
                session.reportError(writeText(session, W_MV_NO_MOVE), m->newName);
                return EXIT_ERROR;
            }
            return runPaths(
                session, *m, mv,
                [m](disk::DiskEditor& e, const std::string& path, disk::EditDone& d) {
                    // The new name is parsed inside the edit, so a bad one is reported by runPaths
                    // like any other failed edit. Both returns must be of type EditError, since
                    // the lambda's return type is deduced from them.
                    const auto name = disk::typedName(m->newName);
                    if (!name)
                        return disk::EditError{disk::EditErrorKind::BadName, m->newName, 0, 0};
                    return e.rename(path, *name, &d);
                });
        })) {
        cmd->add_option("IMAGE", m->image, "ATR or XFD disk image")->required();
        cmd->add_option("PATH", m->path, "Atari path, e.g. GAMES>PACMAN.COM")->required();
        // Positionals are filled in the order they are added, so NEWNAME has to come after PATH.
        cmd->add_option("NEWNAME", m->newName, "New name, e.g. PUCMAN.COM")->required();
        addChangeOptions(*cmd, *m);
    }
}

}  // namespace korvel::cli::inline commands

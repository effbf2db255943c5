// korvel-cli rm, mkdir, rmdir, lock, unlock and mv: changes of Atari paths on DOS 2 / MyDOS
// disks, one runner for them all.
// Every change is made in memory, checked, and written safely (see cli/jobs/image_change.h).
#include <functional>

#include "cli/jobs/image_change.h"
#include "disk/disk_internal.h"

namespace korvel::cli::inline commands {

namespace {

// Runs six commands that differ only in the edit they make to a path. addPathsCommand ties a name
// and an edit function to a command, and runPaths opens the image, applies the edit to each path
// in turn, logs it and calls finishChange once at the end. All paths share one editor, so a later
// path meets the disk as the earlier ones left it. mv is registered separately because it takes a
// third positional and checks it first.
struct PathsOptions : ChangeOptions {
    std::vector<std::string> paths;
    // Commands of one path take it as a plain string: a vector positional would swallow the
    // positionals after it (mv IMAGE PATH NEWNAME).
    std::string path;
    std::string newName;
};

using PathEdit = disk::EditError (disk::DiskEditor::*)(std::string_view, disk::EditDone*);

// The struct is copied into the callbacks but the name and help are bare pointers, so they must
// point at text that lasts as long as the program, as string literals do.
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
    // A command fills either path or paths, never both; a single path becomes a list of one so
    // that the same loop serves both.
    const std::vector<std::string> paths = o.path.empty() ? o.paths : std::vector{o.path};
    for (const std::string& path : paths) {
        disk::EditDone done;
        // The first failure ends the run before finishChange: if the second of three paths fails,
        // the third is not tried and the edit to the first is not passed on.
        if (const disk::EditError error = edit(opened->editor, path, done))
            return failEdit(session, error);
        log.add(session, c.name, c.done, done);
    }
    return finishChange(session, o, opened->editor, &opened->update, &opened->before, log);
}

void addPathsCommand(
    CLI::App& app, CliSession& session, const PathCommand& c,
    std::function<disk::EditError(disk::DiskEditor&, const std::string&, disk::EditDone&)> edit,
    bool many) {
    auto o = std::make_shared<PathsOptions>();
    // The command and the edit are captured by value, since these parameters are gone by the time
    // the callback runs.
    CLI::App* cmd = session.addCommand(
        app, c.name, c.help, [&session, o, c, edit] { return runPaths(session, *o, c, edit); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->image, "ATR or XFD disk image")->required();
    if (many)
        cmd->add_option("PATH", o->paths, "Atari paths, e.g. GAMES>PACMAN.COM")->required();
    else
        cmd->add_option("PATH", o->path, "Atari path, e.g. GAMES>ARCADE")->required();
    addChangeOptions(*cmd, *o);
}

}  // namespace

void registerPathCommands(CLI::App& app, CliSession& session) {
    // Wraps a DiskEditor method in the callable form that runPaths expects. It fits only methods
    // with the PathEdit signature; setLocked and rename take a further argument and so have
    // lambdas of their own.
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
    // Each pass captures its own copy of the flag, so lock keeps true and unlock false after the
    // loop has ended.
    for (const bool locked : {true, false})
        addPathsCommand(
            app, session,
            {locked ? "lock" : "unlock", locked ? "Lock files" : "Unlock files",
             locked ? W_LOCKED_DONE : W_UNLOCKED_DONE},
            [locked](disk::DiskEditor& e, const std::string& path, disk::EditDone& d) {
                return e.setLocked(path, locked, &d);
            },
            true);

    auto m = std::make_shared<PathsOptions>();
    const PathCommand mv{"mv", "Rename a file or directory in place", W_RENAMED};
    if (CLI::App* cmd = session.addCommand(app, mv.name, mv.help, [&session, m, mv] {
            // A new name holding a path would be a move, which mv does not do.
            if (m->newName.find_first_of(">/") != std::string::npos) {
                // This comes before the image is opened: GAMES>NEW.COM is refused for its ">",
                // while NEW.COM goes on to the rename.
                session.reportError(writeText(session, W_MV_NO_MOVE), m->newName);
                return EXIT_ERROR;
            }
            return runPaths(
                session, *m, mv,
                [m](disk::DiskEditor& e, const std::string& path, disk::EditDone& d) {
                    // A name that typedName does not accept becomes a BadName error, so runPaths
                    // reports it through failEdit like an error from the editor itself.
                    const auto name = disk::typedName(m->newName);
                    if (!name)
                        return disk::EditError{disk::EditErrorKind::BadName, m->newName, 0, 0};
                    return e.rename(path, *name, &d);
                });
        })) {
        // Positionals are filled in the order they are added, so these three calls fix the order
        // IMAGE PATH NEWNAME.
        cmd->add_option("IMAGE", m->image, "ATR or XFD disk image")->required();
        cmd->add_option("PATH", m->path, "Atari path, e.g. GAMES>PACMAN.COM")->required();
        cmd->add_option("NEWNAME", m->newName, "New name, e.g. PUCMAN.COM")->required();
        addChangeOptions(*cmd, *m);
    }
}

}  // namespace korvel::cli::inline commands

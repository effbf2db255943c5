// korvel-cli put: PC files added to a DOS 2 / MyDOS disk image.
// Every change is made in memory, checked, and written safely (see cli/jobs/image_change.h).
#include <filesystem>
#include <map>

#include "cli/jobs/image_change.h"
#include "common/io_error.h"
#include "disk/disk_internal.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline commands {

namespace {

struct PutOptions : ChangeOptions {
    std::vector<std::string> files;
    std::string to;
    std::string as;
};

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// What put's options can do about an error.
WriteMsg putHint(const disk::EditError& error) {
    if (error.kind == disk::EditErrorKind::BadName) return W_HINT_AS;
    if (error.kind == disk::EditErrorKind::Exists) return W_HINT_FORCE;
    return WriteMsg{};
}

// PC files whose names give one Atari name ("A.TXT", "a.txt", "a~2.txt"): each would replace the
// one before it. Every such group is named, before anything is read or written; false then.
bool namesDistinct(CliSession& session, const std::vector<std::string>& files) {
    std::map<disk::AtariName, std::vector<std::string>> byName;
    for (const std::string& file : files)
        if (const auto name = disk::typedName(fileName(file))) byName[*name].push_back(file);
    bool distinct = true;
    for (const auto& [name, given] : byName) {
        if (given.size() < 2) continue;
        std::string list;
        for (const std::string& file : given) list += (list.empty() ? "" : ", ") + file;
        session.reportError(writeText(session, W_SAME_ATARI_NAME),
                            disk::displayName(name) + " (" + list + ")");
        distinct = false;
    }
    return distinct;
}

int runPut(CliSession& session, const PutOptions& o) {
    if (!o.as.empty() && o.files.size() != 1) {
        session.reportError(writeText(session, W_AS_ONE_FILE));
        return EXIT_ERROR;
    }
    if (o.as.empty() && !namesDistinct(session, o.files)) return EXIT_ERROR;
    auto opened = openForChange(session, o);
    if (!opened) return EXIT_ERROR;
    ChangeLog log;
    for (const std::string& file : o.files) {
        const std::string given = o.as.empty() ? fileName(file) : o.as;
        const auto name = disk::typedName(given);
        if (!name) return failEdit(session, {disk::EditErrorKind::BadName, given, 0, 0}, W_HINT_AS);
        std::vector<uint8_t> data;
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
    auto p = std::make_shared<PutOptions>();
    if (CLI::App* cmd = session.addCommand(app, "put", "Add PC files to a disk image",
                                           [&session, p] { return runPut(session, *p); })) {
        cmd->add_option("IMAGE", p->image, "ATR or XFD disk image")->required();
        cmd->add_option("PCFILE", p->files, "PC files to add")->required();
        cmd->add_option("--to", p->to, "Atari directory to add them to (MyDOS), e.g. GAMES");
        cmd->add_option("--as", p->as, "Atari name of the (single) file");
        cmd->add_flag("--force", p->force,
                      "Replace a file of the same name (and an existing -o file)");
        addChangeOptions(*cmd, *p, true, false);
    }
}

}  // namespace korvel::cli::inline commands

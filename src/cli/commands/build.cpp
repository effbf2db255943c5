// korvel-cli build: a new disk image made from a PC folder tree, subfolders as MyDOS
// subdirectories. Names follow put (extract's mapping reversed), so extract gives the tree back.
// --autorun FILE makes the disk boot into one of the folder's binary load files.
#include <algorithm>
#include <filesystem>

#include "cli/jobs/blank_disk.h"
#include "cli/jobs/image_change.h"
#include "cli/jobs/name_collisions.h"
#include "cli/texts/boot_report.h"
#include "common/io_error.h"
#include "disk/dos2/dos_boot_sectors.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline commands {

namespace {

namespace fs = std::filesystem;

struct BuildOptions : ChangeOptions {
    std::string folder;
    std::string format;
    int32_t sectors = 0;
    int32_t sectorSize = 128;
    std::string boot;
    std::string autorun;
};

// The file --autorun names, as stored.
struct AutorunFile {
    disk::EditDone done;
    std::vector<uint8_t> data;
};

class TreeBuilder {
public:
    TreeBuilder(CliSession& session, disk::DiskEditor& editor, ChangeLog& log)
        : session_(session), editor_(editor), log_(log) {}

    // Keeps the file `autorun` (relative to `root`, or a path to it) when it is added.
    void watchFor(const fs::path& root, const std::string& autorun) {
        root_ = root;
        autorun_ = fs::path(autorun).lexically_normal();
    }
    const std::optional<AutorunFile>& autorunFile() const { return found_; }
    // The root's DOS.SYS goes on the disk before every other file (for --boot).
    void dosSysFirst() { dosSysFirst_ = true; }

    // Adds the folder's files, then its subfolders, each sorted by name; false after reporting.
    bool addFolder(const fs::path& folder, const std::string& atariDir) {
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(*it);
        if (ec) return readFailed(folder, ec.value());
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.path() < b.path(); });
        std::vector<std::string> paths;
        for (const auto& e : entries) paths.push_back(e.path().string());
        if (!atariNamesDistinct(session_, paths)) return false;
        if (dosSysFirst_ && atariDir.empty())
            std::stable_partition(entries.begin(), entries.end(),
                                  [](const auto& e) { return isDosSys(e.path()); });
        for (const auto& e : entries)
            if (!isFolder(e) && !addFile(e.path(), atariDir)) return false;
        for (const auto& e : entries)
            if (isFolder(e) && !addSubfolder(e.path(), atariDir)) return false;
        return true;
    }

private:
    CliSession& session_;
    disk::DiskEditor& editor_;
    ChangeLog& log_;
    fs::path root_;
    fs::path autorun_;
    std::optional<AutorunFile> found_;
    bool dosSysFirst_ = false;

    static bool isDosSys(const fs::path& p) {
        return disk::typedName(p.filename().string()) == disk::typedName("DOS.SYS");
    }

    bool isAutorun(const fs::path& p) const {
        if (autorun_.empty()) return false;
        return p.lexically_relative(root_) == autorun_ || p.lexically_normal() == autorun_;
    }

    // A real folder, not a link to one (a link could lead in a circle). The entry knows its
    // type from the folder's listing on most file systems: no call to the system then.
    static bool isFolder(const fs::directory_entry& e) {
        std::error_code ec;
        return !e.is_symlink(ec) && e.is_directory(ec);
    }

    bool readFailed(const fs::path& p, int err) {
        session_.reportError(writeText(session_, W_READ_FAILED), p.string());
        if (err) platform::IO_FEHLER(session_.dialogs, common::ioCodeFromErrno(err));
        return false;
    }

    std::optional<disk::AtariName> nameFor(const fs::path& p) {
        const std::string given = p.filename().string();
        auto name = disk::typedName(given);
        if (!name) failEdit(session_, {disk::EditErrorKind::BadName, p.string(), 0, 0});
        return name;
    }

    bool addFile(const fs::path& p, const std::string& atariDir) {
        const auto name = nameFor(p);
        if (!name) return false;
        std::vector<uint8_t> data;
        if (const int err = disk::fileio::readAll(p.string(), MAX_PC_FILE_BYTES, data))
            return readFailed(p, err);
        disk::EditDone done;
        if (const auto error = editor_.put(atariDir, *name, data, false, &done))
            return failEdit(session_, error) == EXIT_OK;
        log_.add(session_, "put", W_ADDED, done);
        if (isAutorun(p)) found_ = AutorunFile{done, std::move(data)};
        return true;
    }

    bool addSubfolder(const fs::path& p, const std::string& atariDir) {
        if (editor_.layout().kind != disk::DosKind::MyDos) {
            session_.reportError(writeText(session_, W_FOLDERS_NEED_MYDOS), p.string());
            return false;
        }
        const auto name = nameFor(p);
        if (!name) return false;
        // A ">" in the name would split the Atari path: it is given as its escape.
        std::string component;
        for (const char c : p.filename().string())
            component += c == '>' ? "%3E" : std::string(1, c);
        const std::string path = (atariDir.empty() ? "" : atariDir + ">") + component;
        disk::EditDone done;
        if (auto error = editor_.makeDirectory(path, &done)) {
            // Too deep a folder is named as the user knows it.
            if (error.kind == disk::EditErrorKind::TooDeep) error.subject = p.string();
            return failEdit(session_, error) == EXIT_OK;
        }
        log_.add(session_, "mkdir", W_DIR_MADE, done);
        return addFolder(p, path);
    }
};

// Writes the loader for the --autorun file; false after reporting why not.
bool bootInto(CliSession& session, disk::DiskEditor& editor, const std::optional<AutorunFile>& file,
              const BuildOptions& o, ChangeLog& log) {
    if (!file) {
        session.reportError(bootText(session, lang::BD_AUTORUN_MISSING), o.autorun);
        return false;
    }
    disk::BootDiskResult r = disk::bootIntoFile(editor, file->done.first, file->data);
    r.done = file->done;
    if (!r) {
        reportBootFault(session, r, o.autorun);
        return false;
    }
    addBootLine(session, log, r);
    return true;
}

// DOS boot sectors read DOS.SYS only from sectors below DOS_BOOT_REACH; false after reporting
// a DOS.SYS that reaches past them although it went on the disk first.
bool bootReachesDosSys(CliSession& session, const disk::DiskEditor& editor) {
    const auto highest = editor.highestDosSysSector();
    if (!highest || *highest < disk::DOS_BOOT_REACH) return true;
    session.reportError(writeText(session, W_DOS_SYS_REACH, disk::DOS_BOOT_REACH), "DOS.SYS");
    return false;
}

int runBuild(CliSession& session, const BuildOptions& o) {
    std::error_code ec;
    if (!fs::is_directory(o.folder, ec)) {
        session.reportError(writeText(session, W_READ_FAILED), o.folder);
        return EXIT_ERROR;
    }
    auto editor = blankDisk(session, o.image, o.format, o.sectors, o.sectorSize, o.force, o.boot);
    if (!editor) return EXIT_ERROR;
    ChangeLog log;
    TreeBuilder builder(session, *editor, log);
    if (!o.autorun.empty()) builder.watchFor(o.folder, o.autorun);
    if (!o.boot.empty()) builder.dosSysFirst();
    if (!builder.addFolder(o.folder, "")) return EXIT_ERROR;
    if (!o.boot.empty() && !bootReachesDosSys(session, *editor)) return EXIT_ERROR;
    if (!o.autorun.empty() && !bootInto(session, *editor, builder.autorunFile(), o, log))
        return EXIT_ERROR;
    ChangeOptions out = o;
    out.output.clear();
    return finishChange(session, out, *editor, nullptr, nullptr, log);
}

}  // namespace

void registerBuildCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<BuildOptions>();
    CLI::App* cmd = session.addCommand(app, "build", "Make a new disk image from a PC folder tree",
                                       [&session, o] { return runBuild(session, *o); });
    if (!cmd) return;
    cmd->add_option("FOLDER", o->folder, "The PC folder whose files and subfolders go on the disk")
        ->required();
    cmd->add_option("IMAGE", o->image, "The new ATR or XFD image")->required();
    addFormatOptions(*cmd, o->format, o->sectors, o->sectorSize);
    cmd->add_option("--boot", o->boot, "Boot sectors to write (128, 256 or 384 bytes)");
    cmd->add_option("--autorun", o->autorun,
                    "Boot into this binary load file of FOLDER (its path in FOLDER)")
        ->excludes("--boot");
    cmd->add_flag("--force", o->force, "Replace an existing image file");
    cmd->add_flag("--json", o->json, "Report what was done as JSON");
}

}  // namespace korvel::cli::inline commands

// korvel-cli boot-disk: a new disk that boots straight into a binary load file. The program is
// an ordinary file of the disk; the boot loader in sectors 1-3 loads and runs it.
#include <filesystem>

#include "cli/jobs/blank_disk.h"
#include "cli/jobs/image_change.h"
#include "cli/texts/boot_report.h"
#include "common/io_error.h"
#include "disk/boot/boot_disk_formats.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline commands {

namespace {

// The program's stored name and its bytes are settled first, so a bad name or an unreadable file
// ends the command before any disk is made. Then tryFormat builds a complete disk in memory for
// each candidate format, and the loop keeps the first attempt that does not fail for lack of
// space. That attempt's editor goes to finishChange with the log. The options are shared with the
// callback because parsing fills them after registration has returned.
struct BootDiskOptions : ChangeOptions {
    std::string program;
    std::string format;
    int32_t sectors = 0;
    int32_t sectorSize = 128;
    std::string name;
};

// The editor stays beside the result because the disk of the winning attempt is the one written.
// An empty editor means no disk was made; the result then holds only its default and says nothing.
struct Attempt {
    std::optional<disk::DiskEditor> editor;
    disk::BootDiskResult result;
};

Attempt tryFormat(CliSession& session, const BootDiskOptions& o, const std::string& format,
                  const disk::AtariName& name, const std::vector<uint8_t>& program) {
    Attempt a;
    // Each attempt starts from a new blank disk, so nothing is left over from a format the program
    // did not fit on.
    a.editor = blankDisk(session, o.image, format, o.sectors, o.sectorSize, o.force, "");
    if (a.editor) a.result = disk::addBootProgram(*a.editor, "", name, program, false);
    return a;
}

int runBootDisk(CliSession& session, const BootDiskOptions& o) {
    const std::string given =
        o.name.empty() ? std::filesystem::path(o.program).filename().string() : o.name;
    const auto name = disk::typedName(given);
    if (!name) {
        session.reportError(bootText(session, lang::BD_BAD_NAME), given);
        return EXIT_ERROR;
    }
    std::vector<uint8_t> program;
    if (const int err = disk::fileio::readAll(o.program, MAX_PC_FILE_BYTES, program)) {
        session.reportError(writeText(session, W_READ_FAILED), o.program);
        platform::IO_FEHLER(session.dialogs, common::ioCodeFromErrno(err));
        return EXIT_ERROR;
    }
    // Without --format: the first of the boot-disk formats the program fits on.
    std::vector<std::string> formats;
    for (const disk::BootDiskFormat& f : disk::BOOT_DISK_FORMATS) formats.emplace_back(f.key);
    // A format given by the user replaces the whole list, so the loop runs once and a full disk is
    // final.
    if (!o.format.empty()) formats = {o.format};
    Attempt a;
    for (const std::string& format : formats) {
        a = tryFormat(session, o, format, *name, program);
        if (!a.editor) return EXIT_ERROR;
        // Only a full disk moves on to the next format; success or another error ends the search.
        // If the first format is full and the second holds the program, the third is not tried and
        // `a` keeps the second disk.
        if (a.result.edit.kind != disk::EditErrorKind::DiskFull) break;
    }
    // When each format was full, `a` holds the last attempt, so the report is about the last
    // format tried.
    if (!a.result) {
        const bool tooBig = a.result.edit.kind == disk::EditErrorKind::DiskFull;
        reportBootFault(session, a.result, o.program);
        if (tooBig && o.format.empty())
            session.dialogs.message(bootText(session, lang::BD_LARGER_FORMAT),
                                    platform::Icon::Information, platform::Buttons::Ok);
        return EXIT_ERROR;
    }
    ChangeLog log;
    log.add(session, "put", W_ADDED, a.result.done);
    addBootLine(session, log, a.result);
    // The copy takes just the ChangeOptions part, since o is const and output has to be emptied: a
    // new disk's path is in image.
    ChangeOptions out = o;
    out.output.clear();
    return finishChange(session, out, *a.editor, {}, nullptr, log);
}

}  // namespace

void registerBootDiskCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<BootDiskOptions>();
    CLI::App* cmd =
        session.addCommand(app, "boot-disk", "Make a new disk that boots into a binary load file",
                           [&session, o] { return runBootDisk(session, *o); });
    if (!cmd) return;
    cmd->add_option("PROGRAM", o->program, "The binary load file (.XEX, .COM) to run")->required();
    cmd->add_option("IMAGE", o->image, "The new ATR or XFD image")->required();
    addFormatOptions(*cmd, o->format, o->sectors, o->sectorSize, false);
    // This must follow addFormatOptions, because get_option throws for an option not yet added.
    cmd->get_option("--format")
        ->description(
            "Disk format (default: the first of dos2-sd, dos25-ed, dos2-dd that holds "
            "the program)");
    cmd->add_option("--name", o->name, "The program's name on the disk (default: its PC name)");
    cmd->add_flag("--force", o->force, "Replace an existing image file");
    cmd->add_flag("--json", o->json, "Report what was done as JSON");
}

}  // namespace korvel::cli::inline commands

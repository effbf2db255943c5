// korvel-cli new: a blank formatted DOS 2 / MyDOS disk image.
// Every change is made in memory, checked, and written safely (see cli/jobs/image_change.h).
#include "cli/jobs/blank_disk.h"
#include "cli/jobs/image_change.h"

namespace korvel::cli::inline commands {

namespace {

// Builds a blank image in memory and passes it to finishChange to be written. blankDisk does the
// formatting and returns nothing on failure, which ends the command before anything is logged. The
// options extend ChangeOptions so that the shared last step can take them.
struct NewOptions : ChangeOptions {
    std::string format;
    int32_t sectors = 0;
    int32_t sectorSize = 128;
    std::string boot;
};

int runNew(CliSession& session, const NewOptions& o) {
    auto editor = blankDisk(session, o.image, o.format, o.sectors, o.sectorSize, o.force, o.boot);
    if (!editor) return EXIT_ERROR;
    ChangeLog log;
    log.add(session, "new", W_FORMATTED, {o.image, editor->layout().usableSectors(), 0});
    // The options are const here, so a copy has its output name cleared before finishChange sees
    // it.
    ChangeOptions out = o;
    out.output.clear();
    // The two null pointers stand where a changed image would pass its opened state; a new disk
    // has no earlier one.
    return finishChange(session, out, *editor, nullptr, nullptr, log);
}

}  // namespace

void registerNewCommand(CLI::App& app, CliSession& session) {
    auto n = std::make_shared<NewOptions>();
    if (CLI::App* cmd = session.addCommand(app, "new", "Create a blank formatted disk image",
                                           [&session, n] { return runNew(session, *n); })) {
        cmd->add_option("IMAGE", n->image, "The new ATR or XFD image")->required();
        addFormatOptions(*cmd, n->format, n->sectors, n->sectorSize);
        cmd->add_option("--boot", n->boot, "Boot sectors to write (128, 256 or 384 bytes)");
        cmd->add_flag("--force", n->force, "Replace an existing file");
        cmd->add_flag("--json", n->json, "Report what was done as JSON");
    }
}

}  // namespace korvel::cli::inline commands

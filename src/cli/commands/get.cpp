// korvel-cli get: the raw bytes of an Atari file, any length (or with --boot the boot sectors).
#include "cli/cli_session.h"
#include "cli/commands/boot_views.h"
#include "cli/jobs/deleted_lookup.h"
#include "cli/output/cli_output.h"

namespace korvel::cli::inline commands {

namespace {

struct GetOptions {
    std::string image;
    std::string atariPath;  // with --boot: the output file
    std::string output;
    bool boot = false;
    bool deleted = false;
    CLI::Option* pathOption = nullptr;
};

// A deleted file's bytes, as far as its chain is provably its own: written out even when that
// is only a part of it (which is then no success), never linked back into the disk.
int runGetDeleted(CliSession& session, const GetOptions& o) {
    if (!session.openImage(o.image)) return EXIT_ERROR;
    const DeletedLookup lookup = lookUpDeleted(session.disk());
    const auto found = deletedNamed(lookup, o.atariPath);
    if (found.empty()) {
        session.reportError(doctorCliText(session, DC_NO_DELETED), o.atariPath);
        return EXIT_ERROR;
    }
    const disk::DeletedFile& f = *found.front();
    if (f.sectors.empty()) {
        session.reportError(doctorCliText(session, DC_NOTHING_TO_WRITE), f.path);
        return EXIT_ERROR;
    }
    const std::vector<uint8_t> bytes = disk::deletedFileBytes(session.disk(), f);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeOutput(session, o.output, view)) return EXIT_ERROR;
    if (f.recovery == disk::Recovery::Whole) return EXIT_OK;
    const std::string why = stopText(session, lookup, f);
    session.reportError(doctorCliText(session, DC_PARTIAL_WRITTEN, std::to_string(f.sectors.size()),
                                      std::to_string(f.count)) +
                            (why.empty() ? "" : ", " + why),
                        f.path);
    return EXIT_ERROR;
}

int runGet(CliSession& session, const GetOptions& o) {
    if (o.boot) return runBootGet(session, o.image, o.output.empty() ? o.atariPath : o.output);
    if (o.pathOption->count() == 0) throw CLI::RequiredError("ATARIPATH");
    if (o.deleted) return runGetDeleted(session, o);
    if (!session.selectFile(o.image, o.atariPath)) return EXIT_ERROR;
    bool complete = true;
    const std::vector<uint8_t> bytes =
        session.disk().readWholeFile(session.handover.SEK_NR, &complete);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeOutput(session, o.output, view)) return EXIT_ERROR;
    // What the chain gave is kept for salvage, but a damaged file is no success.
    return complete ? EXIT_OK : session.fail(CLI_CHAIN_CUT, o.atariPath);
}

}  // namespace

void registerGetCommand(CLI::App& app, CliSession& session) {
    auto get = std::make_shared<GetOptions>();
    if (CLI::App* cmd = session.addCommand(app, "get", "Write the raw bytes of an Atari file",
                                           [&session, get] { return runGet(session, *get); })) {
        cmd->add_option("IMAGE", get->image, "ATR or XFD disk image")->required();
        get->pathOption =
            cmd->add_option("ATARIPATH", get->atariPath,
                            "The file, e.g. GAMES>PACMAN.COM (with --boot: the file to write)");
        cmd->add_option("-o,--output", get->output, "Write to this file instead of stdout");
        cmd->add_flag("--boot", get->boot, "Write the bytes the OS loads at boot (sectors 1..N)");
        cmd->add_flag("--deleted", get->deleted,
                      "ATARIPATH is a deleted file: write what of it is surely left");
    }
}

}  // namespace korvel::cli::inline commands

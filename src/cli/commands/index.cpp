// korvel-cli index: builds or brings up to date the catalogue of a collection (every image
// below the folders, their files, digests and texts) and takes in DAT files of known dumps.
// Exit status 0 when everything was indexed, 1 when a folder, a DAT file or the catalogue
// itself had a problem (reported on stderr; what could be done is kept).
#include <malloc.h>

#include "catalogue/catalogue_index.h"
#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "cli/output/cli_output.h"
#include "cli/texts/catalogue_report.h"
#include "common/io_error.h"

namespace korvel::cli::inline commands {

namespace {

struct IndexOptions {
    std::vector<std::string> folders;
    std::vector<std::string> dats;
    std::string db;
};

void reportFolder(CliSession& session, const catalogue::FolderProblem& p) {
    const int value = p.error.value();
    if (value == ENOENT || value == ENOTDIR)
        session.reportError(session.tx(lang::H_MSG_ROWS, 5), p.folder);
    else
        session.reportError(common::ioErrorWords(common::ioCodeFromErrno(value)), p.folder);
}

std::string summary(const catalogue::IndexOutcome& out) {
    return out.database + ": " + std::to_string(out.read) + " images read, " +
           std::to_string(out.unchanged) + " unchanged, " + std::to_string(out.dropped) +
           " dropped, " + std::to_string(out.known) + " known dumps taken in\n";
}

int runIndex(CliSession& session, const IndexOptions& o) {
    if (o.folders.empty() && (o.dats.empty() || o.db.empty()))
        throw CLI::RequiredError(o.dats.empty() ? "FOLDER" : "--db (with --dat and no FOLDER)");
    // The run makes and frees the same few large blocks for every image (the disk's working
    // copy, its tables): kept in the heap for the next image instead of handed back to the
    // system after each one and faulted in afresh (the catalogue's own memory is bounded by
    // its cache size).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    catalogue::IndexRequest request{o.folders, o.dats, o.db, hasImageExtension};
    const catalogue::IndexOutcome out = catalogue::runIndex(request);
    for (const catalogue::FolderProblem& p : out.folderProblems) reportFolder(session, p);
    for (const catalogue::DatProblem& p : out.datProblems)
        reportDat(session, p.error, p.detail, p.path);
    if (!out.status.ok()) return reportCatalogue(session, out.status, out.database);
    if (!writeStdout(session, summary(out))) return EXIT_ERROR;
    return out.folderProblems.empty() && out.datProblems.empty() ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerIndexCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<IndexOptions>();
    CLI::App* cmd = session.addCommand(
        app, "index",
        "Build or update the catalogue of every ATR/XFD image below the folders (SQLite)",
        [&session, o] { return runIndex(session, *o); });
    if (!cmd) return;
    cmd->add_option("FOLDER", o->folders, "Folders of the collection");
    cmd->add_option("--db", o->db,
                    "The catalogue file (default korvel-index.sqlite in the first folder)");
    cmd->add_option("--dat", o->dats, "DAT file (XML) of known dumps to take in; repeatable")
        ->allow_extra_args(false);
}

}  // namespace korvel::cli::inline commands

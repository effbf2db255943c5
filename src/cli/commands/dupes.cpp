// korvel-cli dupes: the groups of identical images and of files found on several images, largest
// first, from the catalogue that "index" built (opened read-only).
#include "catalogue/catalogue_query.h"
#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "cli/texts/catalogue_report.h"

namespace korvel::cli::inline commands {

namespace {

struct DupesOptions {
    std::string db;
    bool json = false;
};

// Image groups come first, then file groups. Without duplicates the result is an empty string, not
// a message.
std::string dupesText(const catalogue::Duplicates& d) {
    std::string out;
    for (const auto& group : d.images) {
        // The blank line goes before a block, and only when something was written already. As both
        // loops append to the same string, the first file group is also set apart from the last
        // image group.
        out += (out.empty() ? "" : "\n") + std::string("identical images (") +
               std::to_string(group.size()) + "):\n";
        for (const std::string& path : group) out += path + '\n';
    }
    for (const catalogue::FileGroup& g : d.files) {
        out += (out.empty() ? "" : "\n") + std::string("file on ") +
               std::to_string(g.places.size()) + " images, " + std::to_string(g.size) +
               " bytes, SHA-1 " + g.sha1 + ":\n";
        for (const auto& [image, atariPath] : g.places) out += image + '\t' + atariPath + '\n';
    }
    return out;
}

std::string dupesJson(const catalogue::Duplicates& d) {
    nlohmann::ordered_json j;
    // Both arrays are created before their loops, so a catalogue without duplicates still gives
    // "images" and "files" as empty lists instead of leaving the keys out.
    j["images"] = nlohmann::ordered_json::array();
    for (const auto& group : d.images) j["images"].push_back(group);
    j["files"] = nlohmann::ordered_json::array();
    for (const catalogue::FileGroup& g : d.files) {
        nlohmann::ordered_json places = nlohmann::ordered_json::array();
        // Two plain strings in braces become an array of two, the image and then the Atari path.
        // The order is therefore part of the output format.
        for (const auto& [image, atariPath] : g.places) places.push_back({image, atariPath});
        j["files"].push_back({{"sha1", g.sha1}, {"size", g.size}, {"places", places}});
    }
    return jsonText(std::move(j));
}

// Opening and searching share one status, and each is checked before its result is used. Finding
// no duplicates is a success here, unlike in find, where no match gives EXIT_ERROR.
int runDupes(CliSession& session, const DupesOptions& o) {
    const std::string path = searchedCatalogue(o.db);
    catalogue::DbStatus status;
    const auto db = catalogue::Database::openReadOnly(path, status);
    if (!db) return reportCatalogue(session, status, path);
    const catalogue::Duplicates d = catalogue::findDuplicates(*db, status);
    // A failed search must be caught before printing, or an incomplete result would look like a
    // finished list.
    if (!status.ok()) return reportCatalogue(session, status, path);
    return writeStdout(session, o.json ? dupesJson(d) : dupesText(d)) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerDupesCommand(CLI::App& app, CliSession& session) {
    auto d = std::make_shared<DupesOptions>();
    if (CLI::App* cmd = session.addCommand(
            app, "dupes", "Identical images and files found on several images (catalogue)",
            [&session, d] { return runDupes(session, *d); })) {
        cmd->add_option("--db", d->db, CATALOGUE_DB_HELP);
        cmd->add_flag("--json", d->json, "Print the groups as JSON");
    }
}

}  // namespace korvel::cli::inline commands

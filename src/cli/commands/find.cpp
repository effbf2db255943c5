// korvel-cli find: searches in the catalogue that "index" built, opened read-only. It prints
// IMAGE<TAB>ATARI-PATH<TAB>SIZE per match (an empty Atari path for a whole image) and exits with
// status 1 when nothing matches.
#include "catalogue/catalogue_query.h"
#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "cli/texts/catalogue_report.h"

namespace korvel::cli::inline commands {

namespace {

// The parser writes most criteria straight into the query. The two flags are kept apart because
// the query holds them as one KnownFilter value, which runFind sets.
struct FindOptions {
    std::string db;
    catalogue::FindQuery query;
    bool known = false;
    bool unknown = false;
    bool json = false;
};

std::string hitLines(const std::vector<catalogue::FindHit>& hits) {
    std::string out;
    for (const catalogue::FindHit& h : hits)
        out += h.image + '\t' + h.path + '\t' + std::to_string(h.size) + '\n';
    return out;
}

std::string hitJson(const std::vector<catalogue::FindHit>& hits) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const catalogue::FindHit& h : hits)
        all.push_back({{"image", h.image}, {"path", h.path}, {"size", h.size}});
    return jsonText(std::move(all));
}

// The options are taken by value because the query inside is changed below; the copy shared with
// the parser stays as it was typed.
int runFind(CliSession& session, FindOptions o) {
    catalogue::FindQuery& q = o.query;
    // At least one criterion is needed, and --db or --json alone does not count. An empty
    // argument, as in --name "", is treated like a missing one. The test comes before the
    // catalogue is opened.
    if (q.nameGlob.empty() && q.words.empty() && q.sha1.empty() && q.crc32.empty() &&
        q.kind.empty() && !o.known && !o.unknown)
        throw CLI::RequiredError("--name, --text, --sha1, --crc32, --kind, --known or --unknown");
    // With neither flag the filter keeps its default. The parser refuses both together; without
    // that rule the second line would win.
    if (o.known) q.known = catalogue::KnownFilter::Known;
    if (o.unknown) q.known = catalogue::KnownFilter::Unknown;
    const std::string path = searchedCatalogue(o.db);
    catalogue::DbStatus status;
    const auto db = catalogue::Database::openReadOnly(path, status);
    if (!db) return reportCatalogue(session, status, path);
    const std::vector<catalogue::FindHit> hits = catalogue::findInCatalogue(*db, q, status);
    // This has to come before the test for empty hits: a search that failed may also have none,
    // and would otherwise pass for one without a match.
    if (!status.ok()) return reportCatalogue(session, status, path);
    if (!writeStdout(session, o.json ? hitJson(hits) : hitLines(hits))) return EXIT_ERROR;
    // The output is written first, so with --json a search without a match still prints an empty
    // list before it exits with EXIT_ERROR.
    return hits.empty() ? EXIT_ERROR : EXIT_OK;
}

}  // namespace

void registerFindCommand(CLI::App& app, CliSession& session) {
    auto f = std::make_shared<FindOptions>();
    if (CLI::App* cmd = session.addCommand(app, "find", "Search the catalogue of a collection",
                                           [&session, f] { return runFind(session, *f); })) {
        cmd->add_option("--db", f->db, CATALOGUE_DB_HELP);
        cmd->add_option("--name", f->query.nameGlob,
                        "Atari name pattern (* ? [..], any case, any depth; with > or / a path)");
        cmd->add_option("--text", f->query.words, "Words in the name or text of a file");
        cmd->add_option("--sha1", f->query.sha1, "SHA-1 of a file or a whole image");
        cmd->add_option("--crc32", f->query.crc32, "CRC32 of a file or a whole image");
        // The value is compared with case, so "basic" is accepted and "BASIC" is refused during
        // parsing, before runFind is called.
        cmd->add_option("--kind", f->query.kind, "What a file holds")
            ->check(CLI::IsMember({"basic", "load", "text", "picture", "font"}));
        // The option is kept in a variable so that --unknown can exclude it; giving both is then a
        // usage error.
        auto* known = cmd->add_flag("--known", f->known, "Images that are known dumps");
        cmd->add_flag("--unknown", f->unknown, "Images that are no known dump")->excludes(known);
        cmd->add_flag("--json", f->json, "Print a JSON list of {image, path, size}");
    }
}

}  // namespace korvel::cli::inline commands

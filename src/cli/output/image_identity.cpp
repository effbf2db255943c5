// The identification facts of the open image for info, ls --json and check.
#include "cli/output/image_identity.h"

#include "cli/texts/identity_texts.h"
#include "disk/probe/identity_words.h"

namespace korvel::cli::inline output {

namespace {

using ProgramFacts = disk::LoaderProgramFacts;

// Needs a recognised loader: the optional is dereferenced unchecked, so identityFacts() calls this
// only inside its own test of id.loader.
ProgramFacts programFacts(CliSession& session) {
    return disk::loaderProgramFacts(session.disk(), *session.identity().loader);
}

std::string bootText(CliSession& session, const disk::BootHeader& h) {
    return disk::bootWords(session.disk(), h, session.sprache);
}

// A disk without a boot header yields null instead of an object, so the "boot" key is still
// present in the JSON and a script can tell "no header" from a header full of zeros.
nlohmann::ordered_json bootJson(const disk::BootHeader& h) {
    if (!h.present) return nullptr;
    nlohmann::ordered_json j;
    j["flags"] = h.flags;
    j["sectors"] = h.sectors;
    j["load_address"] = h.loadAddress;
    j["init_address"] = h.initAddress;
    return j;
}

std::string loaderText(CliSession& session, const ProgramFacts& p) {
    return disk::loaderWords(*session.identity().loader, p, session.sprache);
}

// Takes the facts already computed by programFacts() so that the text and the JSON of one loader
// rest on the same reading. Like that function, it needs id.loader to be set.
nlohmann::ordered_json loaderJson(CliSession& session, const ProgramFacts& p) {
    nlohmann::ordered_json j;
    j["kind"] = session.identity().loader->kind;
    j["program_bytes"] = p.bytes;
    j["present_bytes"] = p.present;
    // Made an array before the loop: with no ranges the result is [] and not null.
    nlohmann::ordered_json ranges = nlohmann::ordered_json::array();
    for (const auto& [start, end] : p.ranges) ranges.push_back({{"start", start}, {"end", end}});
    j["load_ranges"] = ranges;
    // Both branches are wrapped in the JSON type because ?: needs one common type; an unknown run
    // address becomes null.
    j["run_address"] = p.run ? nlohmann::ordered_json(*p.run) : nlohmann::ordered_json(nullptr);
    return j;
}

std::string versionText(CliSession& session) {
    return disk::fileSystemVersion(session.disk(), session.identity());
}

// Builds the sentence from the claimed and present sector counts, then appends the missing and the
// extra bytes independently. A count of zero adds nothing, so with 128 missing and 0 extra bytes
// just the missing part follows the comma.
std::string extentText(CliSession& session, const disk::ImageExtent& e) {
    std::string text =
        filledText(session.tx(IDENTITY_ROWS, ID_EXTENT_LINE),
                   {std::to_string(e.claimedSectors), std::to_string(e.presentSectors)});
    if (e.missingBytes > 0)
        text += ", " +
                filledText(session.tx(IDENTITY_ROWS, ID_MISSING), {std::to_string(e.missingBytes)});
    if (e.extraBytes > 0)
        text +=
            ", " + filledText(session.tx(IDENTITY_ROWS, ID_EXTRA), {std::to_string(e.extraBytes)});
    return text;
}

}  // namespace

std::string fileSystemText(CliSession& session) {
    return disk::fileSystemWords(session.disk(), session.identity(), session.sprache);
}

// Collects the facts in display order. A fact with an empty label and text carries data for the
// JSON alone; its key and value are still filled.
std::vector<IdentityFact> identityFacts(CliSession& session) {
    const disk::DiskIdentity& id = session.identity();
    const ImageSource& source = session.source();
    std::vector<IdentityFact> facts;
    const auto label = [&](IdentityText row) {
        return std::string(session.tx(IDENTITY_ROWS, row));
    };
    facts.push_back({label(ID_CONTAINER), source.container(), "container", source.container()});
    facts.push_back({label(ID_FILE_SYSTEM), fileSystemText(session), "filesystem",
                     std::string(disk::fileSystemKey(id.fileSystem.fs))});
    const std::string version = versionText(session);
    // The version has no row of its own, and an empty one leaves the key out altogether.
    if (!version.empty()) facts.push_back({"", "", "filesystem_version", version});
    facts.push_back({label(ID_BOOT), bootText(session, id.boot), "boot", bootJson(id.boot)});
    if (id.loader) {
        const ProgramFacts program = programFacts(session);
        facts.push_back({label(ID_LOADER), loaderText(session, program), "loader",
                         loaderJson(session, program)});
    }
    // A complete image gets none of these three keys. An incomplete one gets both byte counts,
    // even when one is 0, unlike the text of extentText().
    if (!source.extent.complete()) {
        const disk::ImageExtent& e = source.extent;
        facts.push_back(
            {label(ID_IMAGE_EXTENT), extentText(session, e), "present_sectors", e.presentSectors});
        facts.push_back({"", "", "missing_bytes", e.missingBytes});
        facts.push_back({"", "", "extra_bytes", e.extraBytes});
    }
    return facts;
}

// Assigns by key, so a member of the same name already in the object is overwritten and the others
// stay.
void addIdentityJson(CliSession& session, nlohmann::ordered_json& json) {
    for (const IdentityFact& f : identityFacts(session)) json[f.jsonKey] = f.value;
}

std::string noFileSystemText(CliSession& session) {
    return disk::noFileSystemWords(session.disk(), session.identity(), session.sprache);
}

}  // namespace korvel::cli::inline output

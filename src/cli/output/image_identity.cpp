// The identification facts of the open image for info, ls --json and check.
#include "cli/output/image_identity.h"

#include "cli/texts/identity_texts.h"
#include "disk/probe/identity_words.h"

namespace korvel::cli::inline output {

namespace {

using ProgramFacts = disk::LoaderProgramFacts;

ProgramFacts programFacts(CliSession& session) {
    return disk::loaderProgramFacts(session.disk(), *session.identity().loader);
}

std::string bootText(CliSession& session, const disk::BootHeader& h) {
    return disk::bootWords(session.disk(), h, session.sprache);
}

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

nlohmann::ordered_json loaderJson(CliSession& session, const ProgramFacts& p) {
    nlohmann::ordered_json j;
    j["kind"] = session.identity().loader->kind;
    j["program_bytes"] = p.bytes;
    j["present_bytes"] = p.present;
    nlohmann::ordered_json ranges = nlohmann::ordered_json::array();
    for (const auto& [start, end] : p.ranges) ranges.push_back({{"start", start}, {"end", end}});
    j["load_ranges"] = ranges;
    j["run_address"] = p.run ? nlohmann::ordered_json(*p.run) : nlohmann::ordered_json(nullptr);
    return j;
}

std::string versionText(CliSession& session) {
    return disk::fileSystemVersion(session.disk(), session.identity());
}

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

// Sector numbers a text names before it ends in "...".
constexpr std::size_t SHOWN_SECTORS = 16;

struct ProtectionKind {
    IdentityText row;
    const char* jsonKey;
    std::vector<int32_t> (disk::Protection::*sectors)() const;
};

constexpr std::array<ProtectionKind, 5> PROTECTION_KINDS = {{
    {ID_PROTECTION_MISSING, "missing", &disk::Protection::missing},
    {ID_PROTECTION_DUPLICATED, "duplicated", &disk::Protection::duplicated},
    {ID_PROTECTION_CRC, "crc_error", &disk::Protection::crcErrors},
    {ID_PROTECTION_WEAK, "weak", &disk::Protection::weak},
    {ID_PROTECTION_OTHER, "other_error", &disk::Protection::otherErrors},
}};

std::string sectorList(const std::vector<int32_t>& sectors) {
    std::string text;
    for (std::size_t i = 0; i < sectors.size() && i < SHOWN_SECTORS; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(sectors[i]);
    if (sectors.size() > SHOWN_SECTORS) text += ", ...";
    return text;
}

// What a protected disk's image holds that a plain image cannot: the sectors of each kind.
IdentityFact protectionFact(CliSession& session, const disk::Protection& p) {
    std::string text;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const ProtectionKind& kind : PROTECTION_KINDS) {
        const std::vector<int32_t> sectors = (p.*kind.sectors)();
        json[kind.jsonKey] = {{"count", sectors.size()}, {"sectors", sectors}};
        if (sectors.empty()) continue;
        text += (text.empty() ? "" : ", ") +
                filledText(session.tx(IDENTITY_ROWS, kind.row),
                           {std::to_string(sectors.size()), sectorList(sectors)});
    }
    if (text.empty()) text = session.tx(IDENTITY_ROWS, ID_PROTECTION_NONE);
    return {std::string(session.tx(IDENTITY_ROWS, ID_PROTECTION)), text, "protection", json};
}

}  // namespace

std::string fileSystemText(CliSession& session) {
    return disk::fileSystemWords(session.disk(), session.identity(), session.sprache);
}

std::vector<IdentityFact> identityFacts(CliSession& session) {
    const disk::DiskIdentity& id = session.identity();
    const ImageSource& source = session.source();
    std::vector<IdentityFact> facts;
    const auto label = [&](IdentityText row) {
        return std::string(session.tx(IDENTITY_ROWS, row));
    };
    facts.push_back({label(ID_CONTAINER), source.container(), "container", source.container()});
    if (!source.archive.empty())
        facts.push_back({label(ID_ARCHIVE), source.archive, "archive", source.archive});
    facts.push_back({label(ID_FILE_SYSTEM), fileSystemText(session), "filesystem",
                     std::string(disk::fileSystemKey(id.fileSystem.fs))});
    const std::string version = versionText(session);
    if (!version.empty()) facts.push_back({"", "", "filesystem_version", version});
    if (id.fileSystem.vtocDamaged) facts.push_back({"", "", "vtoc_damaged", true});
    facts.push_back({label(ID_BOOT), bootText(session, id.boot), "boot", bootJson(id.boot)});
    if (id.loader) {
        const ProgramFacts program = programFacts(session);
        facts.push_back({label(ID_LOADER), loaderText(session, program), "loader",
                         loaderJson(session, program)});
    }
    if (disk::isProtectedImage(source.packing))
        facts.push_back(protectionFact(session, source.protection));
    if (!source.extent.complete()) {
        const disk::ImageExtent& e = source.extent;
        facts.push_back(
            {label(ID_IMAGE_EXTENT), extentText(session, e), "present_sectors", e.presentSectors});
        facts.push_back({"", "", "missing_bytes", e.missingBytes});
        facts.push_back({"", "", "extra_bytes", e.extraBytes});
    }
    return facts;
}

void addIdentityJson(CliSession& session, nlohmann::ordered_json& json) {
    for (const IdentityFact& f : identityFacts(session)) json[f.jsonKey] = f.value;
}

std::string noFileSystemText(CliSession& session) {
    return disk::noFileSystemWords(session.disk(), session.identity(), session.sprache);
}

}  // namespace korvel::cli::inline output

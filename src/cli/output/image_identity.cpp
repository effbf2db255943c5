// The identification facts of the open image for info, ls --json and check.
#include "cli/output/image_identity.h"

#include <array>

#include "cli/texts/identity_texts.h"
#include "common/strings.h"
#include "disk/files/load_file.h"
#include "disk/probe/boot_header.h"

namespace korvel::cli::inline output {

namespace {

// Load ranges a text names before it ends in "...".
constexpr std::size_t SHOWN_RANGES = 8;

bool isVectorSegment(const disk::LoadSegment& s) {
    return s.start >= disk::RUNAD && s.end <= disk::INITAD + 1;
}

struct ProgramFacts {
    int64_t bytes = 0;
    int64_t present = 0;
    std::vector<std::pair<uint16_t, uint16_t>> ranges;
    std::optional<uint16_t> run;
};

ProgramFacts programFacts(CliSession& session) {
    const disk::LoaderFinding& loader = *session.identity().loader;
    ProgramFacts facts{loader.programBytes, loader.presentBytes, {}, std::nullopt};
    const disk::LoadFile file = disk::parseLoadFile(disk::loaderProgram(session.disk(), loader));
    for (const disk::LoadSegment& s : file.segments)
        if (!isVectorSegment(s)) facts.ranges.emplace_back(s.start, s.end);
    facts.run = file.run;
    return facts;
}

std::string bootText(CliSession& session, const disk::BootHeader& h) {
    if (!h.present) return std::string(session.tx(IDENTITY_ROWS, ID_NO_BOOT_SECTOR));
    const disk::BootLoad load = disk::bootLoad(session.disk(), h);
    return filledText(session.tx(IDENTITY_ROWS, ID_BOOT_LINE),
                      {std::to_string(h.sectors), hexWord(load.memoryStart).substr(1),
                       hexWord(load.memoryEnd).substr(1), hexWord(h.initAddress).substr(1),
                       common::DEZTOHEX(h.flags, 2)});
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
    std::string text = filledText(session.tx(IDENTITY_ROWS, ID_LOADER_LINE),
                                  {common::upperAscii(std::string(session.identity().loader->kind)),
                                   std::to_string(p.bytes)});
    if (p.present < p.bytes)
        text += ", " +
                filledText(session.tx(IDENTITY_ROWS, ID_PROGRAM_CUT), {std::to_string(p.present)});
    std::string ranges;
    for (std::size_t i = 0; i < p.ranges.size() && i < SHOWN_RANGES; ++i)
        ranges +=
            (i == 0 ? "" : ", ") + hexWord(p.ranges[i].first) + "-" + hexWord(p.ranges[i].second);
    if (p.ranges.size() > SHOWN_RANGES) ranges += ", ...";
    if (!ranges.empty()) text += ", " + filledText(session.tx(IDENTITY_ROWS, ID_LOADS), {ranges});
    if (p.run)
        text += ", " + filledText(session.tx(IDENTITY_ROWS, ID_RUN), {hexWord(*p.run).substr(1)});
    return text;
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

// The version of a file system as its tables give it: "2.0S"/"2.0D" for DOS 2, the version
// byte of SpartaDOS as major.minor ($21 is 2.1); "" where none is recorded.
std::string versionText(CliSession& session) {
    const disk::FileSystemProbe& fs = session.identity().fileSystem;
    if (fs.fs == disk::FileSystem::Dos2) return session.disk().DD ? "2.0D" : "2.0S";
    if (fs.fs == disk::FileSystem::Sparta && fs.version != 0)
        return std::to_string(fs.version >> 4) + "." + std::to_string(fs.version & 0x0F);
    return "";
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

}  // namespace

std::string filledText(std::string_view text, const std::vector<std::string>& values) {
    std::string out(text);
    for (std::size_t i = values.size(); i > 0; --i) {
        const std::string mark = "%" + std::to_string(i);
        if (const auto at = out.find(mark); at != std::string::npos)
            out.replace(at, mark.size(), values[i - 1]);
    }
    return out;
}

std::string hexWord(uint32_t value) {
    return "$" + common::DEZTOHEX(static_cast<uint16_t>(std::min<uint32_t>(value, 0xFFFF)), 4);
}

std::string fileSystemText(CliSession& session) {
    constexpr std::array<std::string_view, 7> NAMES = {
        "", "DOS 1.0", "DOS 2", "DOS 2.5", "MyDOS", "SpartaDOS/BW-DOS", "LiteDOS"};
    const disk::FileSystem fs = session.identity().fileSystem.fs;
    if (fs == disk::FileSystem::None) return std::string(session.tx(IDENTITY_ROWS, ID_NONE));
    const std::string version = versionText(session);
    std::string name(NAMES[static_cast<std::size_t>(fs)]);
    // A damaged VTOC is named with the file system: nothing is taken from it.
    const std::string damaged = session.identity().fileSystem.vtocDamaged ? ", VTOC damaged" : "";
    if (fs == disk::FileSystem::Dos2) return "DOS " + version + damaged;
    return (version.empty() ? name : name + " " + version) + damaged;
}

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
    if (!version.empty()) facts.push_back({"", "", "filesystem_version", version});
    if (id.fileSystem.vtocDamaged) facts.push_back({"", "", "vtoc_damaged", true});
    facts.push_back({label(ID_BOOT), bootText(session, id.boot), "boot", bootJson(id.boot)});
    if (id.loader) {
        const ProgramFacts program = programFacts(session);
        facts.push_back({label(ID_LOADER), loaderText(session, program), "loader",
                         loaderJson(session, program)});
    }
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
    std::string text(session.tx(IDENTITY_ROWS, ID_NO_FILE_SYSTEM));
    text += ": " + std::string(session.tx(IDENTITY_ROWS, ID_BOOT)) + ": " +
            bootText(session, session.identity().boot) + " (" +
            std::string(session.tx(IDENTITY_ROWS, ID_SEE_BOOT)) + ")";
    return text;
}

}  // namespace korvel::cli::inline output

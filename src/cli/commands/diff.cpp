// korvel-cli diff: what two images of a disk differ in, files by path and (with --sectors) the
// differing sectors by holder. Exit status as cmp's: 0 the same, 1 different, 2 an error.
#include <map>
#include <memory>

#include "cli/jobs/deleted_lookup.h"
#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "disk/doctor/image_diff.h"
#include "disk/doctor/sector_map.h"

namespace korvel::cli::inline commands {

namespace {

// Given back only when both images opened and the result was written; a failed write replaces it
// with EXIT_TROUBLE.
constexpr int EXIT_DIFFERENT = 1;
constexpr int EXIT_TROUBLE = 2;

// Filled by the parser before runDiff is called. The paths in a and b are kept as typed, since
// they also serve as labels in the text lines and as values in the JSON.
struct DiffOptions {
    std::string a, b;
    bool sectors = false;
    bool json = false;
};

// The differing sectors an image has, grouped by what holds them there, in sector order of
// each group's first sector.
std::vector<std::pair<std::string, std::vector<int32_t>>> byHolder(
    const disk::AtariDisk& disk, const std::vector<int32_t>& sectors) {
    const disk::SectorMap map = disk::mapSectors(disk);
    std::vector<std::pair<std::string, std::vector<int32_t>>> groups;
    // Maps a holder's name to its position in groups. The map alone would order the holders by
    // name, while the vector keeps them as first met: sectors 4, 9, 5 held by X, Y, X give X {4,
    // 5} and then Y {9}.
    std::map<std::string, std::size_t> index;
    for (const int32_t s : sectors) {
        // The same sector list is used for both images, so a number past the end of this one is
        // dropped before its holder is looked up. With map.sectors at 720, sector 721 is skipped.
        if (s > map.sectors) continue;
        const std::string holder = map.holderName(s);
        // groups.size() is read before anything is appended, so a new holder is stored with
        // exactly the position that the push_back below gives it. The two steps must stay
        // together, or later sectors would land in another holder's group.
        auto [it, added] = index.try_emplace(holder, groups.size());
        if (added) groups.push_back({holder, {}});
        groups[it->second].second.push_back(s);
    }
    return groups;
}

// Builds one line without a newline. A file found in one image returns early; otherwise each kind
// of change adds a part, independently of the others, and the parts are joined at the end.
std::string fileLine(const CliSession& session, const DiffOptions& o, const disk::FileChange& c) {
    using K = disk::FileChange::Kind;
    if (c.kind == K::OnlyInA) return c.path + ": " + doctorCliText(session, DC_ONLY_IN, o.a);
    if (c.kind == K::OnlyInB) return c.path + ": " + doctorCliText(session, DC_ONLY_IN, o.b);
    std::vector<std::string> parts;
    if (c.contentsDiffer) {
        std::string part = doctorCliText(session, DC_CONTENTS_DIFFER, std::to_string(c.bytesA),
                                         std::to_string(c.bytesB));
        // An offset of 0 is a real position, the first byte, so only a negative value leaves this
        // phrase out.
        if (c.firstDifference >= 0)
            part += ", " +
                    doctorCliText(session, DC_FIRST_DIFFERENCE, std::to_string(c.firstDifference));
        parts.push_back(part);
    }
    // The image named is the one where the file is locked: with lockedA true and lockedB false
    // that is o.a.
    if (c.lockedA != c.lockedB)
        parts.push_back(doctorCliText(session, DC_LOCKED_CHANGED, c.lockedA ? o.a : o.b));
    if (c.sectorsA != c.sectorsB)
        parts.push_back(doctorCliText(session, DC_SIZE_CHANGED, std::to_string(c.sectorsA),
                                      std::to_string(c.sectorsB)));
    std::string line = c.path + ":";
    // The first part follows the colon after a space, later ones after a semicolon, as in "PATH:
    // one; two".
    for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? "; " : " ") + parts[i];
    return line;
}

nlohmann::ordered_json fileJson(const disk::FileChange& c) {
    using K = disk::FileChange::Kind;
    nlohmann::ordered_json j;
    j["path"] = c.path;
    j["change"] = c.kind == K::OnlyInA   ? "only_in_a"
                  : c.kind == K::OnlyInB ? "only_in_b"
                                         : "changed";
    j["directory"] = c.directory;
    // A file that is in one image has no counterpart, so its object ends after path, change and
    // directory. Readers of the JSON must look at "change" before expecting the keys below.
    if (c.kind != K::Changed) return j;
    j["contents_differ"] = c.contentsDiffer;
    // The key is written only when it is false, so its absence means that the contents were
    // compared.
    if (!c.compared) j["compared"] = false;
    if (c.contentsDiffer && c.compared) {
        j["bytes_a"] = c.bytesA;
        j["bytes_b"] = c.bytesB;
        j["first_difference"] = c.firstDifference;
    }
    j["locked_a"] = c.lockedA;
    j["locked_b"] = c.lockedB;
    j["sectors_a"] = c.sectorsA;
    j["sectors_b"] = c.sectorsB;
    return j;
}

int runDiff(CliSession& session, const DiffOptions& o) {
    // A second session keeps the second image open beside the first, as a and b below refer to the
    // disks of both until the function ends. It takes over the language so that its messages match
    // those of the first.
    CliSession other;
    other.language = session.language;
    other.applyLanguage();
    // The second image is not tried when the first fails to open. Either failure gives 2, so that
    // it cannot be taken for a difference.
    if (!session.openImage(o.a, true) || !other.openImage(o.b, true)) return EXIT_TROUBLE;
    const disk::AtariDisk& a = session.disk();
    const disk::AtariDisk& b = other.disk();
    const disk::ImageDiff diff = disk::diffDisks(a, b);
    const int status = diff.same() ? EXIT_OK : EXIT_DIFFERENT;
    using Groups = std::vector<std::pair<std::string, std::vector<int32_t>>>;
    Groups groupsA, groupsB;
    // The sector maps are built only when they are asked for and something differs. Otherwise both
    // groups stay empty, which gives empty arrays in the JSON and no holder lines in the text.
    if (o.sectors && !diff.sectors.empty()) {
        groupsA = byHolder(a, diff.sectors);
        groupsB = byHolder(b, diff.sectors);
    }
    if (o.json) {
        nlohmann::ordered_json j;
        j["a"] = o.a;
        j["b"] = o.b;
        j["same"] = diff.same();
        j["sectors_a"] = diff.sectorsA;
        j["sectors_b"] = diff.sectorsB;
        j["differing_sectors"] = diff.sectors.size();
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (const disk::FileChange& c : diff.files) files.push_back(fileJson(c));
        j["files"] = std::move(files);
        if (o.sectors) {
            const auto groupJson = [](const Groups& groups) {
                nlohmann::ordered_json out = nlohmann::ordered_json::array();
                // Each inner pair starts with a string, so the JSON library turns the braces into
                // an object with the keys "holder" and "sectors", not into nested arrays.
                for (const auto& [holder, sectors] : groups)
                    out.push_back({{"holder", holder}, {"sectors", sectors}});
                return out;
            };
            j["sectors"] = {{"a", groupJson(groupsA)}, {"b", groupJson(groupsB)}};
        }
        return writeStdout(session, jsonText(std::move(j))) ? status : EXIT_TROUBLE;
    }
    std::string text;
    if (diff.sectorsA != diff.sectorsB)
        text += doctorCliText(session, DC_SECTOR_COUNTS_DIFFER, std::to_string(diff.sectorsA),
                              std::to_string(diff.sectorsB)) +
                "\n";
    for (const disk::FileChange& c : diff.files) text += fileLine(session, o, c) + "\n";
    if (!diff.sectors.empty())
        text +=
            doctorCliText(session, DC_SECTORS_DIFFER, std::to_string(diff.sectors.size())) + "\n";
    // Pointers keep the labels and groups from being copied into the list. No test of o.sectors is
    // needed here, because both groups are empty without it.
    for (const auto& [image, groups] : {std::pair{&o.a, &groupsA}, std::pair{&o.b, &groupsB}})
        for (const auto& [holder, sectors] : *groups)
            text +=
                "  " + *image + ": " + holder + ": " + disk::sectorRanges(sectors, SIZE_MAX) + "\n";
    return writeStdout(session, text) ? status : EXIT_TROUBLE;
}

}  // namespace

// The callback holds a share of the options, so they outlive this function and are still there
// when the parser fills them. The session is captured by reference and must live until the command
// has run.
void registerDiffCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<DiffOptions>();
    CLI::App* cmd = session.addCommand(
        app, "diff",
        "Compare two images of a disk: files and (--sectors) sectors; exit 0 same, 1 different, "
        "2 error",
        [&session, o] { return runDiff(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE_A", o->a, "The first image (ATR, XFD, DCM)")->required();
    cmd->add_option("IMAGE_B", o->b, "The second image")->required();
    cmd->add_flag("--sectors", o->sectors, "Also list the differing sectors by what holds them");
    cmd->add_flag("--json", o->json, "Print the differences as JSON");
}

}  // namespace korvel::cli::inline commands

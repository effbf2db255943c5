// korvel-cli check: the health report of DOS 2 / MyDOS disks, one line per finding or JSON.
// Exit status 0 when every disk is healthy, 1 when anything is reported.
#include <algorithm>
#include <array>

#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "cli/jobs/check_repair.h"
#include "cli/output/image_identity.h"
#include "disk/dos2/disk_check.h"

namespace korvel::cli::inline commands {

namespace {

struct CheckOptions {
    std::vector<std::string> images;
    std::vector<std::string> folders;
    bool json = false;
    bool repair = false;
    ChangeOptions change;  // --repair's -o, --backup, --dos
};

// Findings whose numbers compare the directory (or VTOC) with what was found on the disk.
constexpr std::array<disk::FindingKind, 7> COUNTED = {
    disk::FindingKind::ChainShort,     disk::FindingKind::CountDiffers,
    disk::FindingKind::FileNumber,     disk::FindingKind::FreeCount,
    disk::FindingKind::NoDos,          disk::FindingKind::LengthBeyondMap,
    disk::FindingKind::MapBeyondLength};

nlohmann::ordered_json findingJson(const disk::Finding& f) {
    nlohmann::ordered_json j;
    j["kind"] = disk::findingKey(f.kind);
    j["path"] = f.path;
    j["message"] = disk::findingText(f);
    j["sectors"] = f.sectors;
    if (!f.other.empty()) j["other"] = f.other;
    if (std::find(COUNTED.begin(), COUNTED.end(), f.kind) != COUNTED.end()) {
        j["expected"] = f.expected;
        j["actual"] = f.actual;
    }
    return j;
}

std::string summary(const disk::CheckReport& report) {
    const auto counted = [](int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "no problems found (" + counted(report.files, "file", "files") + ", " +
           counted(report.directories, "directory", "directories") + ")\n";
}

std::string bitmapNote(const disk::CheckReport& report) {
    return "note: VTOC bitmap not checked (DOS code " + std::to_string(report.vtocCode) +
           ", layout not known for this disk)\n";
}

ImageOutcome checkImage(CliSession& session, const std::string& path) {
    if (!session.openImage(path, true)) return {EXIT_ERROR, "", nullptr};
    const disk::CheckReport report = session.reader().check();
    // An image shorter or longer than its header says is a finding of its own.
    const bool whole = session.source().extent.complete();
    const bool healthy = report.healthy() && whole;
    ImageOutcome out{healthy ? EXIT_OK : EXIT_ERROR, "", nullptr};
    const std::vector<IdentityFact> facts = identityFacts(session);
    for (const IdentityFact& f : facts)
        if (f.jsonKey == "present_sectors") out.text += f.label + ": " + f.text + "\n";
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const disk::Finding& f : report.findings) {
        out.text += findingLine(session, f) + "\n";
        findings.push_back(findingJson(f));
    }
    const bool dos = report.directories > 0;
    // A SpartaDOS bitmap that cannot be read is a finding of its own.
    if (dos && !report.bitmapChecked && !session.disk().SPARTA) out.text += bitmapNote(report);
    // A disk without a file system has no tables to check: it says what it is.
    const bool noFileSystem = session.identity().fileSystem.fs == disk::FileSystem::None;
    if (noFileSystem) out.text += noFileSystemText(session) + "\n";
    if (healthy && !noFileSystem) out.text += summary(report);
    for (const IdentityFact& f : facts) out.json[f.jsonKey] = f.value;
    out.json["healthy"] = healthy;
    out.json["files"] = report.files;
    out.json["directories"] = report.directories;
    out.json["bitmap_checked"] = report.bitmapChecked;
    out.json["findings"] = findings;
    return out;
}

int runCheck(CliSession& session, const CheckOptions& o) {
    requireImages(o.images, o.folders);
    if (o.repair) {
        ChangeOptions change = o.change;
        change.json = o.json;
        return runRepair(session, o.images, o.folders, change);
    }
    if (o.images.size() == 1 && o.folders.empty())
        return writeSingle(session, checkImage(session, o.images.front()), o.json);
    bool ok = true;
    const std::vector<BatchImage> images = collectImages(session, o.images, o.folders, ok);
    const int status = runBatch(session, images, o.json, [&](const BatchImage& image) {
        return checkImage(session, image.path);
    });
    return ok ? status : EXIT_ERROR;
}

}  // namespace

void registerCheckCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<CheckOptions>();
    CLI::App* cmd = session.addCommand(
        app, "check", "Check the directory, sector chains and VTOC of disks; --repair fixes them",
        [&session, o] { return runCheck(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->images, "ATR or XFD disk images");
    addRecursiveOption(*cmd, o->folders);
    cmd->add_flag("--json", o->json, "Print the findings as JSON");
    addRepairOptions(*cmd, o->repair, o->change);
}

}  // namespace korvel::cli::inline commands

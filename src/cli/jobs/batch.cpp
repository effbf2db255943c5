// Collecting a batch of images and writing their outputs in turn.
#include "cli/jobs/batch.h"

#include <algorithm>
#include <filesystem>

#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "cli/texts/identity_texts.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/containers/collection_walk.h"

namespace korvel::cli::inline jobs {

namespace fs = std::filesystem;

namespace {

// A missing folder and a path that is no folder share one message, chosen by code 0; other errors
// are worded from their errno value.
void reportFolderError(CliSession& session, const std::string& folder, const std::error_code& ec) {
    const int code =
        ec.value() == ENOENT || ec.value() == ENOTDIR ? 0 : common::ioCodeFromErrno(ec.value());
    if (code == 0)
        session.reportError(session.tx(lang::H_MSG_ROWS, 5), folder);
    else
        session.reportError(common::ioErrorWords(code), folder);
}

// The images below `folder`; false after reporting a folder that cannot be read.
bool scanFolder(CliSession& session, const std::string& folder, std::vector<BatchImage>& out) {
    std::error_code ec;
    // A plain file gives false without setting `ec`, so not_a_directory is filled in to have an
    // error to report.
    if (!fs::is_directory(folder, ec)) {
        reportFolderError(session, folder,
                          ec ? ec : std::make_error_code(std::errc::not_a_directory));
        return false;
    }
    // The commands' policy: an archive that cannot be read is reported and the batch goes on;
    // a subfolder that cannot be read fails the batch (one it may not read is skipped).
    disk::WalkPolicy policy;
    policy.isImage = hasImageExtension;
    policy.subfolderErrors = true;
    // The callback only reports and leaves `ec` alone, so a bad archive does not make the scan
    // fail. It holds `session` by reference, which is fine as `policy` lives no longer than this
    // call.
    policy.archiveFault = [&](const std::string& archive, const disk::ArchiveListing& listing) {
        std::string text(session.tx(IDENTITY_ROWS, archiveMessage(listing.fault)));
        if (!listing.detail.empty()) text += " (" + listing.detail + ")";
        session.reportError(text, archive);
    };
    const std::vector<disk::FoundImage> found = disk::walkCollection(folder, policy, ec);
    // A folder without images earns a warning, and the scan still counts as successful. If `ec` is
    // set, the error report below speaks instead.
    if (found.empty() && !ec)
        session.dialogs.message(std::string(session.tx(lang::H_MSG_ROWS, 7)) + ": " + folder,
                                platform::Icon::Warning, platform::Buttons::Ok);
    // What was found before an error is kept, so the batch can still run over it although false is
    // returned.
    for (const disk::FoundImage& image : found) out.push_back({image.path, image.relative});
    if (ec) reportFolderError(session, folder, ec);
    return !ec;
}

// Puts the path in front of one image's result. Null becomes {"image", "error"}, an object has its
// members added beside "image", and another value such as an array goes under "entries". A member
// itself named "image" would overwrite the path.
nlohmann::ordered_json withImage(const std::string& path, const nlohmann::ordered_json& result,
                                 const std::string& error) {
    nlohmann::ordered_json j;
    j["image"] = path;
    if (result.is_null()) {
        j["error"] = error;
    } else if (result.is_object()) {
        for (auto it = result.begin(); it != result.end(); ++it) j[it.key()] = it.value();
    } else {
        j["entries"] = result;
    }
    return j;
}

}  // namespace

// Without extra arguments each --recursive takes one folder, so in "--recursive DIR A.ATR" the
// last word is left over as a named image.
void addRecursiveOption(CLI::App& cmd, std::vector<std::string>& folders) {
    cmd.add_option("--recursive", folders,
                   "Also every image below this folder, inside archives too")
        ->allow_extra_args(false)
        ->type_name("FOLDER");
}

// IMAGE cannot simply be a required option, because a --recursive folder alone is enough.
void requireImages(const std::vector<std::string>& named, const std::vector<std::string>& folders) {
    if (named.empty() && folders.empty()) throw CLI::RequiredError("IMAGE");
}

std::size_t imageExtensionLength(const std::string& path) {
    std::string upper = common::upperAscii(path);
    for (const std::string_view whole : {".DCM", ".ATX", ".PRO"})
        if (upper.ends_with(whole)) return whole.size();
    // Packed images: GAME.ATR.GZ, GAME.XFD.BZ2, GAME.ATR.XZ.
    std::size_t packed = 0;
    for (const std::string_view p : {".GZ", ".BZ2", ".XZ"})
        if (upper.ends_with(p)) {
            packed = p.size();
            upper.resize(upper.size() - packed);
            break;
        }
    return upper.ends_with(".ATR") || upper.ends_with(".XFD") ? packed + 4 : 0;
}

bool hasImageExtension(const std::string& path) {
    return imageExtensionLength(path) > 0;
}

std::vector<BatchImage> collectImages(CliSession& session, const std::vector<std::string>& named,
                                      const std::vector<std::string>& folders, bool& ok) {
    std::vector<BatchImage> images;
    for (const std::string& path : named) images.push_back({path, ""});
    // scanFolder stands before `&& ok` so that later folders are still scanned after one has
    // failed. `ok` is only ever lowered here, so the caller must start it as true. An image both
    // named and found below a folder is listed twice.
    for (const std::string& folder : folders) ok = scanFolder(session, folder, images) && ok;
    return images;
}

int runBatch(CliSession& session, const std::vector<BatchImage>& images, bool json,
             const std::function<ImageOutcome(const BatchImage&)>& one) {
    int status = EXIT_OK;
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    bool first = true;
    for (const BatchImage& image : images) {
        // The context ties messages to this image. Clearing the last message keeps the error of
        // one image from showing up in the JSON of the next.
        session.dialogs.context = image.path;
        session.dialogs.lastMessage.clear();
        const ImageOutcome outcome = one(image);
        // One failure settles the status for the whole batch; a later success does not reset it.
        if (outcome.status != EXIT_OK) status = EXIT_ERROR;
        if (json) {
            // With --json nothing is printed until the loop ends, so stdout gets one complete
            // array.
            all.push_back(withImage(image.path, outcome.json, session.dialogs.lastMessage));
            continue;
        }
        // An image that could not be read has said so on stderr, introduced by its path.
        if (outcome.status != EXIT_OK && outcome.text.empty()) continue;
        // The blank line goes between outputs. `first` changes only once something is to be
        // printed, so a refused first image leaves no empty line at the top.
        const std::string text = (first ? "" : "\n") + image.path + ":\n" + outcome.text;
        first = false;
        // Once stdout fails, the remaining images are not run.
        if (!writeStdout(session, text)) return EXIT_ERROR;
    }
    session.dialogs.context.clear();
    if (json && !writeStdout(session, jsonText(std::move(all)))) return EXIT_ERROR;
    return status;
}

// A null result with --json prints nothing, as there is no JSON to show; the status alone tells of
// the failure.
int writeSingle(CliSession& session, const ImageOutcome& outcome, bool json) {
    if (json && outcome.json.is_null()) return outcome.status;
    const std::string text = json ? jsonText(outcome.json) : outcome.text;
    if (!writeStdout(session, text)) return EXIT_ERROR;
    return outcome.status;
}

}  // namespace korvel::cli::inline jobs

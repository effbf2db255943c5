// Collecting a batch of images and writing their outputs in turn.
#include "cli/jobs/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "cli/texts/identity_texts.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/containers/image_archive.h"

namespace korvel::cli::inline jobs {

namespace fs = std::filesystem;

namespace {

void reportFolderError(CliSession& session, const std::string& folder, const std::error_code& ec) {
    const int code =
        ec.value() == ENOENT || ec.value() == ENOTDIR ? 0 : common::ioCodeFromErrno(ec.value());
    if (code == 0)
        session.reportError(session.tx(lang::H_MSG_ROWS, 5), folder);
    else
        session.reportError(common::ioErrorWords(code), folder);
}

// Identity of a folder (device and inode), so that one reached again is not walked twice.
using FolderId = std::pair<dev_t, ino_t>;

std::optional<FolderId> folderId(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

// Walks the folders below `root` and collects their images under the paths they were found
// at. Linked folders are followed, but each folder is walked once: the folders themselves come
// first, what links lead to afterwards, so a loop or a second link to a folder ends there.
// Unreadable subfolders are skipped; the first other error goes to `ec`.
void walkImages(const fs::path& root, std::vector<BatchImage>& found,
                std::vector<BatchImage>& archives, std::error_code& ec) {
    std::set<FolderId> walked;
    std::vector<fs::path> folders{fs::path()}, linked;  // relative to root
    while (!folders.empty() || !linked.empty()) {
        std::vector<fs::path>& from = folders.empty() ? linked : folders;
        const fs::path relative = from.back();
        from.pop_back();
        const fs::path dir = relative.empty() ? root : root / relative;
        const std::optional<FolderId> id = folderId(dir);
        if (id && !walked.insert(*id).second) continue;
        std::error_code dirError;
        fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, dirError);
        for (; !dirError && it != fs::directory_iterator(); it.increment(dirError)) {
            std::error_code typeError;
            const fs::path name = it->path().filename();
            if (it->is_directory(typeError))
                (it->is_symlink(typeError) ? linked : folders).push_back(relative / name);
            else if (it->is_regular_file(typeError) && hasImageExtension(name.string()))
                found.push_back({it->path().string(), (relative / name).string()});
            else if (it->is_regular_file(typeError) && disk::isArchiveName(name.string()))
                archives.push_back({it->path().string(), (relative / name).string()});
        }
        if (dirError && (relative.empty() || dirError != std::errc::permission_denied) && !ec)
            ec = dirError;
    }
}

// A name inside an archive as a path below the archive's own: "../" and leading slashes,
// meaningless there, are dropped, so that nothing made from it lands outside.
std::string safeInnerPath(const std::string& name) {
    std::string out;
    std::size_t from = 0;
    while (from <= name.size()) {
        const std::size_t to = std::min(name.find('/', from), name.size());
        const std::string part = name.substr(from, to - from);
        if (!part.empty() && part != "." && part != "..") out += (out.empty() ? "" : "/") + part;
        from = to + 1;
    }
    return out.empty() ? "_" : out;
}

// The images inside an archive found by the walk, as ARCHIVE/INNER paths; an archive that
// cannot be read is reported and left out.
void addArchiveImages(CliSession& session, const BatchImage& archive,
                      std::vector<BatchImage>& found) {
    const disk::ArchiveListing listing = disk::listArchiveImages(archive.path);
    if (listing.fault != disk::ArchiveFault::None) {
        std::string text(session.tx(IDENTITY_ROWS, archiveMessage(listing.fault)));
        if (!listing.detail.empty()) text += " (" + listing.detail + ")";
        session.reportError(text, archive.path);
        return;
    }
    for (const disk::ArchiveEntry& e : listing.entries)
        found.push_back(
            {archive.path + "/" + e.name, archive.relative + "/" + safeInnerPath(e.name)});
}

// The images below `folder`; false after reporting a folder that cannot be read.
bool scanFolder(CliSession& session, const std::string& folder, std::vector<BatchImage>& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        reportFolderError(session, folder,
                          ec ? ec : std::make_error_code(std::errc::not_a_directory));
        return false;
    }
    std::vector<BatchImage> found, archives;
    walkImages(folder, found, archives, ec);
    for (const BatchImage& archive : archives) addArchiveImages(session, archive, found);
    std::sort(found.begin(), found.end(),
              [](const BatchImage& a, const BatchImage& b) { return a.path < b.path; });
    if (found.empty() && !ec)
        session.dialogs.message(std::string(session.tx(lang::H_MSG_ROWS, 7)) + ": " + folder,
                                platform::Icon::Warning, platform::Buttons::Ok);
    out.insert(out.end(), found.begin(), found.end());
    if (ec) reportFolderError(session, folder, ec);
    return !ec;
}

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

void addRecursiveOption(CLI::App& cmd, std::vector<std::string>& folders) {
    cmd.add_option("--recursive", folders, "Also every image below this folder, inside archives too")
        ->allow_extra_args(false)
        ->type_name("FOLDER");
}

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
    for (const std::string& folder : folders) ok = scanFolder(session, folder, images) && ok;
    return images;
}

int runBatch(CliSession& session, const std::vector<BatchImage>& images, bool json,
             const std::function<ImageOutcome(const BatchImage&)>& one) {
    int status = EXIT_OK;
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    bool first = true;
    for (const BatchImage& image : images) {
        session.dialogs.context = image.path;
        session.dialogs.lastMessage.clear();
        const ImageOutcome outcome = one(image);
        if (outcome.status != EXIT_OK) status = EXIT_ERROR;
        if (json) {
            all.push_back(withImage(image.path, outcome.json, session.dialogs.lastMessage));
            continue;
        }
        // An image that could not be read has said so on stderr, introduced by its path.
        if (outcome.status != EXIT_OK && outcome.text.empty()) continue;
        const std::string text = (first ? "" : "\n") + image.path + ":\n" + outcome.text;
        first = false;
        if (!writeStdout(session, text)) return EXIT_ERROR;
    }
    session.dialogs.context.clear();
    if (json && !writeStdout(session, jsonText(std::move(all)))) return EXIT_ERROR;
    return status;
}

int writeSingle(CliSession& session, const ImageOutcome& outcome, bool json) {
    if (json && outcome.json.is_null()) return outcome.status;
    const std::string text = json ? jsonText(outcome.json) : outcome.text;
    if (!writeStdout(session, text)) return EXIT_ERROR;
    return outcome.status;
}

}  // namespace korvel::cli::inline jobs

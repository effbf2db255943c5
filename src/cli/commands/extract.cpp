// korvel-cli extract: every file of a disk into a PC folder, subdirectories as folders. With
// several images (or --recursive) each image gets a folder of its own below DIR, named after
// the image file, and the --recursive folders are mirrored.
#include <cerrno>
#include <map>

#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "cli/jobs/disk_extractor.h"
#include "cli/texts/cli_error_texts.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/host/host_names.h"

namespace korvel::cli::inline commands {

namespace {

struct ExtractOptions {
    std::vector<std::string> arguments;  // IMAGE... DIR
    std::vector<std::string> folders;
    bool force = false;
    bool json = false;
};

// Where one image of a batch goes: its folder's path below DIR, one component each.
struct Target {
    BatchImage image;
    std::vector<std::string> components;
};

// Extracts the image opened last into `folder`; the outcome holds the lines as text, or with
// `json` as JSON.
ImageOutcome extractOpenImage(CliSession& session, const SafeFolder& folder,
                              const std::string& shown, bool force, bool json) {
    DiskExtractor extractor(session.disk(), session.reader(), force, session.treeDisk());
    extractor.extract(folder, shown);
    if (extractor.noDirectory())
        session.dialogs.message(session.tx(lang::H_MSG_ROWS, 2), platform::Icon::Information,
                                platform::Buttons::Ok);
    ImageOutcome out{extractor.allOk() ? EXIT_OK : EXIT_ERROR, "", nullptr};
    if (!json) {
        for (const ExtractLine& line : extractor.lines()) out.text += line.text() + "\n";
        return out;
    }
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const ExtractLine& line : extractor.lines()) files.push_back(line.json());
    out.json["folder"] = shown;
    out.json["files"] = files;
    return out;
}

std::vector<std::string> splitRelative(const std::string& relative) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : relative) {
        if (c != '/') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The folder name for an image file: its name without ".atr"/".xfd" (".atr.gz", ".dcm", ...), or
// the whole name where that would leave "", "." or "..".
std::string imageFolderName(const std::string& path) {
    std::string name = splitRelative(path).empty() ? "image" : splitRelative(path).back();
    std::string stem = name.substr(0, name.size() - imageExtensionLength(name));
    return isSingleComponent(stem) ? stem : name;
}

std::string joinKey(const std::vector<std::string>& parts, std::size_t count) {
    std::string key;
    for (std::size_t i = 0; i < count; ++i) key += parts[i] + "/";
    return key;
}

// Mirrored folders keep their names; each image's own folder gets a name of its own beside them.
// With `ignoreCase` (a FAT target) "Games/a.atr" and "games/A.ATR" share one folder, and get two
// image folders in it, and names FAT refuses are written in its safe form.
std::vector<Target> planTargets(const std::vector<BatchImage>& images, bool ignoreCase) {
    std::map<std::string, disk::HostNameSet> names;  // parent path -> names taken in it
    const auto namesIn = [&](const std::vector<std::string>& parts, std::size_t count) -> auto& {
        const std::string key = joinKey(parts, count);
        return names.try_emplace(ignoreCase ? common::upperAscii(key) : key, ignoreCase)
            .first->second;
    };
    // There, too, names are written as FAT can hold them.
    const auto onTarget = [ignoreCase](const std::string& name) {
        return ignoreCase ? disk::fatSafeName(name) : name;
    };
    std::vector<Target> targets;
    for (const BatchImage& image : images) {
        std::vector<std::string> parts = splitRelative(image.relative);
        if (!parts.empty()) parts.pop_back();  // the image file itself
        for (std::string& part : parts) part = onTarget(part);
        for (std::size_t i = 0; i < parts.size(); ++i) namesIn(parts, i).reserve(parts[i]);
        targets.push_back({image, parts});
    }
    for (Target& t : targets)
        t.components.push_back(namesIn(t.components, t.components.size())
                                   .unique(onTarget(imageFolderName(t.image.path))));
    return targets;
}

// Opens DIR/components..., creating what is missing; false after reporting the failure.
bool openTarget(CliSession& session, const SafeFolder& root, const std::string& dir,
                const Target& t, SafeFolder& out, std::string& shown) {
    shown = dir;
    const SafeFolder* parent = &root;
    SafeFolder current;
    for (const std::string& part : t.components) {
        shown += "/" + part;
        SafeFolder next;
        if (int err = parent->openChild(part, next)) {
            // A link or file where a mirrored folder goes is never followed or replaced.
            const bool inTheWay = err == ELOOP || err == ENOTDIR;
            session.reportError(inTheWay ? std::string(session.tx(CLI_ERROR_ROWS, ERR_IN_THE_WAY))
                                         : common::ioErrorWords(common::ioCodeFromErrno(err)),
                                shown);
            return false;
        }
        current = std::move(next);
        parent = &current;
    }
    out = std::move(current);
    return true;
}

std::string shownFolder(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Opens (and creates) DIR; false after reporting why it cannot be.
bool openRoot(CliSession& session, const std::string& dir, SafeFolder& root) {
    const int err = root.open(dir);
    if (err == ENOTDIR || err == EEXIST) session.fail(CLI_NOT_A_DIRECTORY, dir);
    if (err != 0 && err != ENOTDIR && err != EEXIST)
        session.reportError(common::ioErrorWords(common::ioCodeFromErrno(err)), dir);
    return err == 0;
}

int runExtract(CliSession& session, const ExtractOptions& o) {
    if (o.arguments.size() < 2 && o.folders.empty()) throw CLI::RequiredError("IMAGE");
    const std::string dir = shownFolder(o.arguments.back());
    const std::vector<std::string> named(o.arguments.begin(), o.arguments.end() - 1);
    SafeFolder root;
    if (named.size() == 1 && o.folders.empty()) {
        // The image is read first, so a refused one leaves no folder behind.
        if (!session.openImage(named.front(), true) || !session.filesReadable() ||
            !openRoot(session, dir, root))
            return EXIT_ERROR;
        return writeSingle(session, extractOpenImage(session, root, dir, o.force, o.json), o.json);
    }
    if (!openRoot(session, dir, root)) return EXIT_ERROR;
    bool ok = true;
    const std::vector<Target> targets =
        planTargets(collectImages(session, named, o.folders, ok), root.ignoresCase());
    std::vector<BatchImage> images;
    for (const Target& t : targets) images.push_back(t.image);
    std::size_t next = 0;  // runBatch takes the images in order
    const int status = runBatch(session, images, o.json, [&](const BatchImage& image) {
        const Target& t = targets[next++];
        const ImageOutcome failed{EXIT_ERROR, "", nullptr};
        if (!session.openImage(image.path, true) || !session.filesReadable()) return failed;
        SafeFolder folder;
        std::string shown;
        if (!openTarget(session, root, dir, t, folder, shown)) return failed;
        return extractOpenImage(session, folder, shown, o.force, o.json);
    });
    return ok ? status : EXIT_ERROR;
}

}  // namespace

void registerExtractCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<ExtractOptions>();
    CLI::App* cmd = session.addCommand(
        app, "extract", "Write every file of disks into a PC folder, subdirectories as folders",
        [&session, o] { return runExtract(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->arguments,
                    "ATR or XFD disk images, then the folder DIR to write into (created if "
                    "missing; with several images each gets a folder below DIR)")
        ->required();
    addRecursiveOption(*cmd, o->folders);
    cmd->footer("The last argument is the folder: korvel-cli extract games.atr out/");
    cmd->add_flag("--force", o->force, "Replace files that exist already");
    cmd->add_flag("--json", o->json, "Print the results as JSON");
}

}  // namespace korvel::cli::inline commands

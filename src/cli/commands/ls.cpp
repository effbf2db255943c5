// korvel-cli ls: the Atari list lines of one directory in the chosen order, optionally with
// every subdirectory below it (as "ls -R" does), or the same entries as JSON; over one image
// or a batch of them. --long (and the JSON) add what each file holds, told from its bytes.
#include <filesystem>
#include <set>
#include <vector>

#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "cli/output/atari_listing.h"
#include "cli/output/cli_output.h"
#include "cli/output/content_kind.h"
#include "cli/output/image_identity.h"
#include "cli/output/tree_listing.h"
#include "selection/list_texts.h"

namespace korvel::cli::inline commands {

namespace {

struct LsOptions {
    std::vector<std::string> arguments;  // IMAGE... [ATARIPATH]
    std::vector<std::string> recursiveValues;
    CLI::Option* recursiveOption = nullptr;
    std::string atariPath;
    uint8_t sort = 0;  // SRT: 0 directory order, 1 name, 2 extension
    bool recursive = false;
    bool json = false;
    bool long_ = false;
};

class Lister {
public:
    Lister(CliSession& session, const LsOptions& options) : s(session), o(options) {}

    // Lists the current level (ATLISTE gave `last`) and, when recursive, its subdirectories.
    void listLevel(int32_t last) {
        disk::AtariDisk& d = s.disk();
        listed.insert(d.STAPEL[static_cast<std::size_t>(d.STX)].SECT);
        d.SRT = o.sort;
        if (d.listTruncated) s.note(CLI_LIST_TRUNCATED, s.levelPath());
        if (last > 0) d.ATSORT(last);
        const std::vector<disk::AFILES> rows(d.ALISTE.begin(), d.ALISTE.begin() + (last + 1));
        countWidth = selection::atariCountWidth(rows);
        for (const disk::AFILES& e : rows) emit(e);
        countWidth = selection::ATARI_COUNT_WIDTH;
        if (!o.recursive) return;
        for (const disk::AFILES& e : rows)
            if (e.ATTR == disk::DIRECTORY_FLAG) descend(e);
    }

    // One entry on its own (ls of a file path).
    void emit(const disk::AFILES& e) {
        const bool file = entryKind(s.disk(), e) == EntryKind::File;
        if (o.json) {
            entries.push_back(entryJson(s.disk(), e, s.pathOf(e)));
            if (file) entries.back()["content"] = kindJson(contentOf(e));
        } else {
            text += selection::atariListLine(e, countWidth);
            if (o.long_ && file) text += "  " + kindText(s, contentOf(e));
            text += '\n';
        }
    }

    ImageOutcome outcome(int status) {
        ImageOutcome out{status, text, nullptr};
        if (o.json) out.json = entries;
        return out;
    }

private:
    CliSession& s;
    const LsOptions& o;
    std::string text;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    std::set<int32_t> listed;  // first sectors of the directories listed so far
    std::size_t countWidth = selection::ATARI_COUNT_WIDTH;  // of the level being listed

    // The kind of the whole file's bytes (as far as its sector chain goes).
    viewers::KindFacts contentOf(const disk::AFILES& e) const {
        return viewers::detectFileKind(s.disk().readWholeFile(e.SECT));
    }

    void descend(const disk::AFILES& e) {
        disk::AtariDisk& d = s.disk();
        const std::string path = s.pathOf(e);
        // A damaged disk may point a subdirectory back at a directory already shown; listing
        // each directory once keeps such loops finite.
        if (listed.count(e.SECT) != 0) return s.note(CLI_ALREADY_LISTED, path);
        if (d.STX + 1 >= disk::STAPEL_LEVELS) return s.note(CLI_TOO_DEEP, path);
        if (!o.json) text += "\n" + path + ":\n";
        const int32_t last = s.enterDirectory(e);
        listLevel(last);
        d.STX -= 1;
    }
};

ImageOutcome listImage(CliSession& session, const LsOptions& o) {
    const ImageOutcome failed{EXIT_ERROR, "", nullptr};
    disk::AtariDisk& d = session.disk();
    if (session.treeDisk()) return listTree(session, {o.atariPath, o.sort, o.recursive, o.json});
    Lister lister(session, o);
    const int32_t row = session.locate(o.atariPath);
    if (row == -2) return failed;
    int32_t last = -1;
    if (row == -1) {
        last = d.ATLISTE();
    } else if (d.ALISTE[static_cast<std::size_t>(row)].ATTR != disk::DIRECTORY_FLAG) {
        lister.emit(d.ALISTE[static_cast<std::size_t>(row)]);
        return lister.outcome(EXIT_OK);
    } else {
        last = session.enterDirectory(d.ALISTE[static_cast<std::size_t>(row)]);
        if (last == -2) return failed;
    }
    // An empty directory is no error for a script; the window's note goes to stderr.
    if (last < 0)
        session.dialogs.message(session.tx(lang::H_MSG_ROWS, 2), platform::Icon::Information,
                                platform::Buttons::Ok);
    lister.listLevel(last);
    return lister.outcome(EXIT_OK);
}

// The listing of one image; with --json an object of what the image is and its "entries" (a
// single image's JSON stays the array of its entries).
ImageOutcome lsImage(CliSession& session, const LsOptions& o, const std::string& image) {
    if (!session.openImage(image, true)) return {EXIT_ERROR, "", nullptr};
    ImageOutcome out = listImage(session, o);
    if (!o.json || out.json.is_null()) return out;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    addIdentityJson(session, j);
    j["entries"] = std::move(out.json);
    out.json = std::move(j);
    return out;
}

// An argument that names a disk image rather than an ATARIPATH: a name ending in .atr/.xfd
// without the ">" of an Atari path (">GAME.ATR" names an Atari file of that name).
bool namesImage(const std::string& arg) {
    return hasImageExtension(arg) && arg.find('>') == std::string::npos;
}

int runLs(CliSession& session, LsOptions& o) {
    // "--recursive" alone lists subdirectories; with a folder after it, the images below it too.
    // A file after it is an image (as in "ls -R games.atr").
    o.recursive = o.recursiveOption->count() > 0;
    std::vector<std::string> folders;
    std::vector<std::string> images;
    for (const std::string& v : o.recursiveValues) {
        std::error_code ec;
        if (v.empty()) continue;
        if (hasImageExtension(v) || std::filesystem::is_regular_file(v, ec))
            images.push_back(v);
        else
            folders.push_back(v);
    }
    images.insert(images.end(), o.arguments.begin(), o.arguments.end());
    if (!images.empty() && (images.size() >= 2 || !folders.empty()) && !namesImage(images.back())) {
        o.atariPath = images.back();
        images.pop_back();
    }
    requireImages(images, folders);
    if (images.size() == 1 && folders.empty()) {
        ImageOutcome single = lsImage(session, o, images.front());
        if (single.json.is_object()) single.json = std::move(single.json["entries"]);
        return writeSingle(session, single, o.json);
    }
    bool ok = true;
    const std::vector<BatchImage> batch = collectImages(session, images, folders, ok);
    const int status = runBatch(session, batch, o.json, [&](const BatchImage& image) {
        return lsImage(session, o, image.path);
    });
    return ok ? status : EXIT_ERROR;
}

}  // namespace

void registerLsCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<LsOptions>();
    CLI::App* ls = session.addCommand(app, "ls", "List the Atari files of a directory",
                                      [&session, o] { return runLs(session, *o); });
    if (!ls) return;
    ls->add_option("IMAGE", o->arguments,
                   "ATR or XFD disk images, then optionally a subdirectory (or file) of each, "
                   "e.g. GAMES>ARCADE");
    addSortOption(*ls, o->sort, "Order: unsorted (default), name or ext");
    o->recursiveOption =
        ls->add_option("--recursive,-R", o->recursiveValues,
                       "Also list every subdirectory below; followed by a folder, also every "
                       "ATR/XFD image below that folder")
            ->expected(0, 1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->type_name("[FOLDER]");
    ls->add_flag("--json", o->json,
                 "Print the entries as a JSON array, each file with the kind of its content");
    ls->add_flag("--long,-l", o->long_,
                 "Add what each file holds, told from its bytes: load file, BASIC program, "
                 "text, picture, character set or data");
}

}  // namespace korvel::cli::inline commands

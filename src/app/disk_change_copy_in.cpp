// Copying PC files onto the disk: dropped on the Atari list or chosen in the file dialog.
// Every file and folder is read first; folders become MyDOS subdirectories. The whole copy is
// one change: it is written completely or not at all.
#include <algorithm>
#include <filesystem>

#include "app/disk_change_paths.h"
#include "app/disk_changes.h"
#include "app/main_model.h"
#include "common/strings.h"
#include "disk/dos2/directory_walk.h"
#include "disk/host/file_io.h"
#include "disk/host/host_names.h"

namespace korvel::app {

namespace {

namespace fs = std::filesystem;

// Larger than any file a disk of 65535 sectors of 253 data bytes can hold.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{65535} * 253 + 1;

// One file or folder to copy, with its place below the listed directory.
struct Item {
    bool folder = false;
    std::string parent;  // editor path below the listed directory ("" the listed one)
    disk::AtariName name{};
    std::string pcPath;
    std::vector<uint8_t> data;
};

// A proposal for a PC name that cannot be an Atari name: letters and digits of the name
// (8) and of the extension (3), upper-cased.
std::string shortened(const std::string& pcName) {
    const auto dot = pcName.rfind('.');
    auto keep = [](std::string_view part, std::size_t n) {
        std::string out;
        for (char c : part)
            if (out.size() < n && std::isalnum(static_cast<unsigned char>(c)))
                out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string name =
        keep(std::string_view(pcName).substr(0, dot == 0 ? pcName.size() : dot), 8);
    const std::string ext =
        dot == std::string::npos || dot == 0 ? "" : keep(std::string_view(pcName).substr(dot), 3);
    return ext.empty() ? name : name + "." + ext;
}

}  // namespace

std::optional<disk::AtariName> DiskChanges::askName(const std::string& pcName) {
    if (pcName.find('>') == std::string::npos)
        if (auto name = disk::typedName(pcName); name && disk::isDosName(*name)) return name;
    const lang::Sprache& sp = m_.p.sprache;
    const auto typed = m_.p.dialogs.input(
        sp.tx(lang::CHANGE_MSG_ROWS, lang::CG_PC_NAME_CAPTION),
        lang::changeMessage(sp, lang::CG_PC_NAME_PROMPT, {}, pcName), shortened(pcName));
    if (!typed) return std::nullopt;
    const std::string clean = common::ENTFLEER(*typed);
    if (clean.find_first_of(">/") == std::string::npos)
        if (auto name = disk::typedName(clean); name && disk::isDosName(*name)) return name;
    say(lang::CG_BAD_NAME, *typed);
    return std::nullopt;
}

namespace {

// Collects what `path` holds into `items`: a regular file, or a folder with everything below
// it (links inside folders are not followed, hidden entries are left out). False after a box
// said why (or the user cancelled a name).
class Planner {
public:
    Planner(std::function<std::optional<disk::AtariName>(const std::string&)> name,
            std::function<void(lang::ChangeMsg, const std::string&)> say)
        : name_(std::move(name)), say_(std::move(say)) {}
    std::vector<Item> items;

    bool add(const fs::path& path, const std::string& parent, bool top) {
        std::error_code ec;
        const fs::file_status st = top ? fs::status(path, ec) : fs::symlink_status(path, ec);
        const std::string pcName = path.filename().string();
        if (!top && (pcName.empty() || pcName[0] == '.')) return true;
        if (!fs::is_regular_file(st) && !fs::is_directory(st)) {
            say_(lang::CG_NOT_A_FILE, path.string());
            return false;
        }
        const auto atari = name_(pcName);
        if (!atari) return false;
        Item item{fs::is_directory(st), parent, *atari, path.string(), {}};
        if (!item.folder) {
            if (disk::fileio::readAll(item.pcPath, MAX_FILE_BYTES, item.data) != 0) {
                say_(lang::CG_PC_FILE_UNREADABLE, item.pcPath);
                return false;
            }
            items.push_back(std::move(item));
            return true;
        }
        const std::string below = childPath(parent, disk::hostName(item.name));
        items.push_back(std::move(item));
        std::vector<fs::path> children;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(it->path());
        if (ec) {
            say_(lang::CG_PC_FILE_UNREADABLE, path.string());
            return false;
        }
        std::sort(children.begin(), children.end());
        for (const fs::path& child : children)
            if (!add(child, below, false)) return false;
        return true;
    }

private:
    std::function<std::optional<disk::AtariName>(const std::string&)> name_;
    std::function<void(lang::ChangeMsg, const std::string&)> say_;
};

// Puts the items below `dir`. Files whose name exists are replaced with `replace`, otherwise
// left out and named in `existing`. A folder whose name exists is taken as it is. The first
// sector of the first new entry goes to `first`.
disk::EditError putAll(disk::DiskEditor& e, const std::string& dir, const std::vector<Item>& items,
                       bool replace, std::vector<std::string>& existing, int32_t& first) {
    for (const Item& item : items) {
        const std::string parent = childPath(dir, item.parent);
        disk::EditDone done;
        disk::EditError error;
        if (item.folder) {
            error = e.makeDirectory(childPath(parent, disk::hostName(item.name)), &done);
            if (error.kind == disk::EditErrorKind::Exists) continue;
        } else {
            error = e.put(parent, item.name, item.data, replace, &done);
            if (error.kind == disk::EditErrorKind::Exists) {
                existing.push_back(error.subject);
                continue;
            }
        }
        if (error) return error;
        if (first < 0) first = done.first;
    }
    return {};
}

}  // namespace

std::optional<std::string> DiskChanges::refusal() const {
    const disk::AtariDisk& d = m_.p.disk;
    const lang::Sprache& sp = m_.p.sprache;
    if (d.SPARTA) return lang::changeMessage(sp, lang::CG_SPARTA);
    if (d.workingCopyChanged()) return lang::diskMenuText(sp, lang::DM_SECTOR_EDITED);
    if (std::string what = notChangeableText(); !what.empty()) return what;
    return std::nullopt;
}

void DiskChanges::copyInChosen() {
    if (!imageListed()) return;
    // The dialog's closing refreshes the window, which forgets the listed image: taken first.
    const std::string name = m_.p.LabelPcFile;
    const Pick pick = selectedRow();
    const std::vector<std::string> files =
        dialogs_.chooseFiles(lastPcFolder_.empty() ? m_.p.LabelPcDirectory : lastPcFolder_);
    if (m_.hooks.closed) m_.hooks.closed();
    if (files.empty()) {
        relist(name, pick);
        return;
    }
    lastPcFolder_ = fs::path(files.front()).parent_path().string();
    copyInto(name, files, -1);
}

void DiskChanges::copyFolderInChosen() {
    if (!canMakeFolders()) return;
    const std::string name = m_.p.LabelPcFile;
    const Pick pick = selectedRow();
    const auto folder =
        dialogs_.chooseFolder(lastPcFolder_.empty() ? m_.p.LabelPcDirectory : lastPcFolder_);
    if (m_.hooks.closed) m_.hooks.closed();
    if (!folder || folder->empty()) {
        relist(name, pick);
        return;
    }
    lastPcFolder_ = fs::path(*folder).lexically_normal().parent_path().string();
    copyInto(name, {*folder}, -1);
}

void DiskChanges::copyIn(const std::vector<std::string>& paths, int32_t folderRow) {
    if (paths.empty()) return;
    if (imageListed()) {
        copyInto(m_.p.LabelPcFile, paths, folderRow);
    } else if (const auto why = acceptsDrops() ? refusal() : std::nullopt) {
        m_.p.dialogs.message(*why, platform::Icon::Error, platform::Buttons::Ok);
    }
}

// The editor path of the directory that Atari row `folderRow` opens, below `dir`; nullopt
// when the row is no directory (then the files go into `dir`).
std::optional<std::string> DiskChanges::rowFolder(const std::string& dir, int32_t folderRow) const {
    if (folderRow < 0 || folderRow >= static_cast<int32_t>(m_.view.atariLines.size()))
        return std::nullopt;
    const disk::AFILES& row = m_.p.disk.ALISTE[static_cast<std::size_t>(folderRow)];
    if (row.ATTR != disk::DIRECTORY_FLAG) return std::nullopt;
    const disk::DirectoryTree tree = disk::walkDirectories(m_.p.disk);
    const auto listed = listedDirectory(m_.p.disk, tree);
    if (!listed || listed->path != dir) return std::nullopt;
    const auto entry = listedEntry(tree, *listed, row);
    if (!entry) return std::nullopt;
    return entry->path;
}

void DiskChanges::copyInto(std::string name, const std::vector<std::string>& paths,
                           int32_t folderRow) {
    // `name` is a copy: the boxes below refresh the window, which empties LabelPcFile.
    if (!current(name)) return;
    const auto listed = listedPath(name);
    if (!listed) return;
    const std::string dir = rowFolder(*listed, folderRow).value_or(*listed);
    Pick pick = selectedRow();
    if (dir != *listed)
        pick = {m_.p.disk.ALISTE[static_cast<std::size_t>(folderRow)].SECT, {}, folderRow};
    const Pick before = pick;
    // A folder needs MyDOS: said before any name is asked for.
    std::error_code ec;
    if (!listedDisk(name).myDos &&
        std::any_of(paths.begin(), paths.end(),
                    [&ec](const std::string& p) { return fs::is_directory(p, ec); })) {
        say(lang::CG_NO_SUBDIRECTORIES);
        relist(name, pick);
        return;
    }
    Planner plan([this](const std::string& pc) { return askName(pc); },
                 [this](lang::ChangeMsg row, const std::string& subject) { say(row, subject); });
    for (const std::string& path : paths)
        if (!plan.add(path, "", true)) {
            relist(name, pick);
            return;
        }
    // A trial run finds the names that exist, so the user is asked once for all of them.
    std::vector<std::string> existing;
    int32_t first = -1;
    const lang::Sprache& sp = m_.p.sprache;
    const Done done =
        paths.size() == 1
            ? Done{lang::DM_UNDO_COPY_ONE, fs::path(paths[0]).filename().string(), before}
            : Done{lang::DM_UNDO_COPY_MANY, std::to_string(paths.size()), before};
    const auto question = [&sp](const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : "\r\n") + n;
        return names.size() == 1 ? lang::diskMenuText(sp, lang::DM_ASK_REPLACE_ONE, list)
                                 : lang::changeMessage(sp, lang::CG_ASK_REPLACE, {}, list);
    };
    apply(
        name,
        [&](disk::DiskEditor& e) {
            disk::DiskEditor trial = e;
            if (disk::EditError error = putAll(trial, dir, plan.items, false, existing, first))
                return error;
            if (!existing.empty() && ask(question(existing))) {
                existing.clear();
                first = -1;
                return putAll(e, dir, plan.items, true, existing, first);
            }
            e = std::move(trial);
            return disk::EditError{};
        },
        done);
    // Copied into a folder row: that row stays selected, the new entries are inside it.
    if (first >= 0 && dir == *listed) pick = {first, {}, -1};
    relist(name, pick);
}

}  // namespace korvel::app

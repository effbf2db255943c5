// New blank images in the listed PC folder, and the selected file written out for a drag to
// the file manager.
#include <filesystem>

#include "app/disk_change_paths.h"
#include "app/disk_changes.h"
#include "app/main_model.h"
#include "common/io_error.h"
#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit_check.h"
#include "disk/host/host_names.h"
#include "platform/io_error_box.h"
#include "platform/safe_file.h"

namespace korvel::app {

namespace {

// Both bounds are themselves allowed. They are tested only for the format row with sector size 0;
// the other rows bring their own sector count.
constexpr int32_t MYDOS_MIN_SECTORS = 368;
constexpr int32_t MYDOS_MAX_SECTORS = 65535;

// Only `s` is folded, so `end` must be given in lower case. The cast matters for names with bytes
// above 127, since tolower is undefined for a negative char other than EOF.
bool endsWithNoCase(const std::string& s, std::string_view end) {
    if (s.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

// The file name of the new image: ".atr" added to a name without extension; nullopt for a name
// that is no plain file name or has another extension.
std::optional<std::string> imageFileName(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // A slash would put the image outside the listed folder. A name of blanks alone is empty by
    // now and is refused here too.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    // Tested before the search for a dot, or the image extensions would be refused with the
    // others: "GAME.ATR" stays as typed, "GAME.V2" is refused and "GAME" becomes "GAME.atr".
    if (endsWithNoCase(name, ".atr") || endsWithNoCase(name, ".xfd")) return name;
    if (name.find('.') != std::string::npos) return std::nullopt;
    return name + ".atr";
}

}  // namespace

const std::vector<NewImageFormat>& newImageFormats() {
    // NewImageRequest::format is an index into this table, so the order of the rows counts. The
    // zeros in the last row make newImageTarget take sector size and count from the request.
    static const std::vector<NewImageFormat> formats = {
        {lang::CG_FORMAT_DOS2_SD, disk::DosKind::Dos2, 128, 720},
        {lang::CG_FORMAT_DOS25_ED, disk::DosKind::Dos25, 128, 1040},
        {lang::CG_FORMAT_DOS2_DD, disk::DosKind::Dos2, 256, 720},
        {lang::CG_FORMAT_MYDOS_SD, disk::DosKind::MyDos, 128, 720},
        {lang::CG_FORMAT_MYDOS_ED, disk::DosKind::MyDos, 128, 1040},
        {lang::CG_FORMAT_MYDOS_DD, disk::DosKind::MyDos, 256, 720},
        {lang::CG_FORMAT_MYDOS_ANY, disk::DosKind::MyDos, 0, 0},
    };
    return formats;
}

void DiskChanges::newImage() {
    if (!canNewImage()) return;
    const auto target = askNewImage({}, [](const NewImageTarget&) { return true; });
    if (!target) return;
    // There is no entry to look for: with -1 the listing falls back to its first row, if it has
    // one.
    writeNewImage(*target, disk::DiskEditor::format(target->layout, target->container), -1);
}

std::optional<DiskChanges::NewImageTarget> DiskChanges::askNewImage(
    const NewImageRequest& proposed, const std::function<bool(const NewImageTarget&)>& fits) {
    // What the user typed stays in the dialog while a name exists or a size does not fit.
    std::optional<NewImageTarget> target;
    // Each check overwrites `target`, so after an accepted request it holds what that request led
    // to. A cancelled dialog may leave an older value there, which is why `request` decides below.
    const auto request = dialogs_.newImage(proposed, [&](const NewImageRequest& r) {
        target = newImageTarget(r);
        if (target && !fits(*target)) target.reset();
        return target.has_value();
    });
    // Runs after a cancelled dialog as well, so it stands before the return.
    if (m_.hooks.closed) m_.hooks.closed();
    if (!request) return std::nullopt;
    return target;
}

std::optional<DiskChanges::NewImageTarget> DiskChanges::newImageTarget(
    const NewImageRequest& request) {
    const auto& formats = newImageFormats();
    if (request.format < 0 || request.format >= static_cast<int>(formats.size()))
        return std::nullopt;
    const NewImageFormat& f = formats[static_cast<std::size_t>(request.format)];
    const auto name = imageFileName(request.name);
    if (!name) {
        say(lang::CG_IMAGE_NAME_BAD, request.name);
        return std::nullopt;
    }
    const std::string path = disk::imagePath(m_.p.disk.PCPFAD, *name);
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is missing still counts as a
    // taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        say(lang::CG_IMAGE_EXISTS, path);
        return std::nullopt;
    }
    const bool any = f.sectorSize == 0;
    if (any && (request.sectors < MYDOS_MIN_SECTORS || request.sectors > MYDOS_MAX_SECTORS)) {
        say(lang::CG_MYDOS_SIZE);
        return std::nullopt;
    }
    const auto layout = any ? disk::layoutFor(f.kind, request.sectorSize, request.sectors)
                            : disk::layoutFor(f.kind, f.sectorSize, f.sectors);
    if (!layout) {
        say(lang::CG_MYDOS_SIZE);
        return std::nullopt;
    }
    const bool xfd = disk::isXfdName(*name);
    // Needs the finished layout, because an XFD name is accepted only for certain sector sizes and
    // counts.
    if (xfd && !disk::xfdHolds(layout->sectorSize, layout->sectorCount)) {
        say(lang::CG_XFD_SIZE, *name);
        return std::nullopt;
    }
    return NewImageTarget{*name, path, *layout, xfd ? disk::Container::Xfd : disk::Container::Atr};
}

void DiskChanges::writeNewImage(const NewImageTarget& target, const disk::DiskEditor& editor,
                                int32_t first, const std::string& notice) {
    // Checked while the image exists only in memory, so a damaged result leaves no file behind.
    const disk::CheckReport report = disk::checkImage(editor.image());
    if (!report.healthy()) {
        say(lang::CG_RESULT_DAMAGED, disk::findingText(report.findings.front()));
        return;
    }
    // Written from where the sectors lie: a copy of a large image costs more than making it.
    const disk::ImageFileParts parts = disk::imageParts(editor.image());
    // saved also gives true for NotFlushed, where the image is already in place, so it is listed
    // then too.
    if (!saved(disk::saveNewImage(target.path, parts.pieces(), false))) return;
    // Before the listing: the box's closing refreshes the window.
    if (!notice.empty())
        m_.p.dialogs.message(notice, platform::Icon::Information, platform::Buttons::Ok);
    // relist walks down the path stack again, and the levels on it belong to the disk shown
    // before.
    m_.p.disk.rootLevel();
    relist(target.name, Pick{first, "", -1});
}

std::optional<std::string> DiskChanges::exportSelected(const std::string& folder) {
    if (!canExport()) return std::nullopt;
    // This reads the working copy, and canExport does not rule out unsaved sector edits, so they
    // go out with the file.
    const disk::DirectoryTree tree = disk::walkDirectories(m_.p.disk);
    const auto dir = listedDirectory(m_.p.disk, tree);
    const disk::AFILES& row = m_.p.disk.ALISTE[static_cast<std::size_t>(m_.p.atariSelection)];
    const auto entry = dir ? listedEntry(tree, *dir, row) : std::nullopt;
    if (!entry) return std::nullopt;
    // The bytes and the name extract gives the file.
    const disk::FileContent content = disk::readEntry(m_.p.disk, entry->raw);
    const std::string path = folder + "/" + disk::hostName(entry->raw.name);
    // The explicit length keeps zero bytes in the file. The view borrows from `content`, which
    // must live until the write is done.
    const std::string_view bytes(reinterpret_cast<const char*>(content.bytes.data()),
                                 content.bytes.size());
    if (const int32_t err = platform::writeFileReplacing(path, bytes)) {
        platform::IO_FEHLER(m_.p.dialogs, err);
        return std::nullopt;
    }
    return path;
}

}  // namespace korvel::app

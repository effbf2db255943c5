// The disk-changing commands' enable rules and the one way every change reaches the image
// file: read, change in memory, check, write safely, remember for undo.
#include "app/disk_changes.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/main_model.h"
#include "common/io_error.h"
#include "disk/disk_internal.h"
#include "disk/dos2/disk_edit_check.h"
#include "disk/dos2/dos_free_count.h"
#include "disk/host/file_io.h"
#include "disk/host/file_stamp.h"
#include "disk/image/image_save.h"
#include "disk/probe/identity_words.h"
#include "lang/desktop_texts.h"
#include "lang/identity_texts.h"

namespace korvel::app {

namespace {

// The largest image an ATR header can describe, and a little more to notice a larger file.
constexpr std::size_t MAX_IMAGE_BYTES = (std::size_t{1} << 24) * 16 + 17;
// Undo steps kept for the image.
constexpr std::size_t UNDO_LEVELS = 8;
constexpr uint8_t LOCKED_BIT = 0x20;
static_assert(static_cast<int>(disk::EditErrorKind::Damaged) == lang::CG_DAMAGED,
              "the message rows follow EditErrorKind");

// What a disk the editor does not open is: no file system (its boot header, a known loader
// and its program), or a file system of another DOS.
std::string diskKindText(const disk::AtariDisk& d, const lang::Sprache& sp) {
    const disk::DiskIdentity id = disk::identifyDisk(d);
    if (id.fileSystem.fs != disk::FileSystem::None)
        return std::string(sp.tx(lang::IDENTITY_ROWS, lang::ID_FILE_SYSTEM)) + ": " +
               disk::fileSystemWords(d, id, sp);
    std::string text = disk::noFileSystemWords(d, id, sp);
    if (id.loader)
        text += "; " + std::string(sp.tx(lang::IDENTITY_ROWS, lang::ID_LOADER)) + ": " +
                disk::loaderWords(*id.loader, disk::loaderProgramFacts(d, *id.loader), sp);
    return text;
}

}  // namespace

std::string DiskChanges::imageFile() const {
    return disk::imagePath(m_.p.disk.PCPFAD, m_.p.LabelPcFile);
}

bool DiskChanges::imageShown() const {
    const disk::AtariDisk& d = m_.p.disk;
    return d.hasImage() && !d.SPARTA && !d.workingCopyChanged() && !m_.p.LabelPcFile.empty() &&
           d.loadedImage() == imageFile();
}

bool DiskChanges::imageListed() const {
    return imageShown() && listedDisk(m_.p.LabelPcFile).changeable;
}

std::string DiskChanges::notChangeableText() const {
    if (!imageShown()) return {};
    const ListedDisk& listed = listedDisk(m_.p.LabelPcFile);
    return listed.changeable
               ? std::string()
               : lang::diskMenuText(m_.p.sprache, lang::DM_NOT_CHANGEABLE, listed.what);
}

bool DiskChanges::canChangeEntry() const {
    return imageListed() && m_.hasAtariSelection();
}

bool DiskChanges::lockedSelection() const {
    if (!m_.hasAtariSelection()) return false;
    const disk::AFILES& row = m_.p.disk.ALISTE[static_cast<std::size_t>(m_.p.atariSelection)];
    return row.ATTR != disk::DIRECTORY_FLAG && (row.ATTR & LOCKED_BIT) != 0;
}

bool DiskChanges::canDeleteOrRename() const {
    return canChangeEntry() && !lockedSelection();
}

bool DiskChanges::canMakeFolders() const {
    return imageListed() && listedDisk(m_.p.LabelPcFile).myDos;
}

bool DiskChanges::acceptsDrops() const {
    const disk::AtariDisk& d = m_.p.disk;
    return d.hasImage() && !m_.p.LabelPcFile.empty() && d.loadedImage() == imageFile();
}

int32_t DiskChanges::freeSectors() const {
    // The working copy is the image as listed.
    return imageListed() ? disk::dosFreeSectors(m_.p.disk) : -1;
}

std::string DiskChanges::freeText() const {
    if (const int32_t free = freeSectors(); free >= 0) return std::to_string(free);
    // Sector 360 of a disk without such a file system is no VTOC: its "count" means nothing.
    return imageShown() ? lang::diskMenuText(m_.p.sprache, lang::DM_NO_FREE_COUNT) : std::string();
}

const DiskChanges::ListedDisk& DiskChanges::listedDisk(const std::string& name) const {
    // Once per listing: every change and every selection of the image lists it anew.
    const std::string path = disk::imagePath(m_.p.disk.PCPFAD, name);
    if (listed_.revision == m_.view.atariRevision && listed_.path == path) return listed_;
    listed_ = {m_.view.atariRevision, path, false, false, {}};
    std::vector<uint8_t> bytes;
    disk::EditError error;
    const auto editor =
        disk::fileio::readAll(path, MAX_IMAGE_BYTES, bytes) == 0
            ? disk::DiskEditor::open(bytes, disk::isXfdName(path), std::nullopt, error)
            : std::nullopt;
    if (!editor) {
        // The working copy is the image as listed: named as korvel-cli's info names it.
        listed_.what = diskKindText(m_.p.disk, m_.p.sprache);
        return listed_;
    }
    listed_.changeable = true;
    listed_.myDos = editor->layout().kind == disk::DosKind::MyDos;
    return listed_;
}

bool DiskChanges::canLock(bool locked) const {
    if (!canChangeEntry()) return false;
    const disk::AFILES& row = m_.p.disk.ALISTE[static_cast<std::size_t>(m_.p.atariSelection)];
    return row.ATTR != disk::DIRECTORY_FLAG && ((row.ATTR & LOCKED_BIT) != 0) != locked;
}

std::string DiskChanges::undoCaption() const {
    const lang::Sprache& sp = m_.p.sprache;
    if (!canUndo()) return std::string(sp.tx(lang::CHANGE_MENU_ROWS, lang::CM_UNDO));
    const Done& done = undo_.back().done;
    return lang::diskMenuText(sp, done.what, done.subject);
}

bool DiskChanges::canUndo() const {
    return imageListed() && !undo_.empty() && undoImage_ == imageFile();
}

bool DiskChanges::canNewImage() const {
    return !m_.p.WORK_DIR.empty();
}

bool DiskChanges::canExport() const {
    const disk::AtariDisk& d = m_.p.disk;
    if (!d.hasImage() || d.SPARTA || m_.p.LabelPcFile.empty() || !m_.hasAtariSelection())
        return false;
    return d.ALISTE[static_cast<std::size_t>(m_.p.atariSelection)].ATTR != disk::DIRECTORY_FLAG;
}

void DiskChanges::say(lang::ChangeMsg row, const std::string& subject) {
    m_.p.dialogs.message(lang::changeMessage(m_.p.sprache, row, subject), platform::Icon::Error,
                         platform::Buttons::Ok);
}

bool DiskChanges::ask(const std::string& question) {
    // Each question deletes or replaces: a careless Enter keeps the disk as it is.
    if (beforeQuestion) beforeQuestion();
    return m_.p.dialogs.message(question, platform::Icon::Warning, platform::Buttons::YesNo) ==
           platform::Answer::Yes;
}

void DiskChanges::fail(const disk::EditError& error) {
    // The message rows follow EditErrorKind up to Damaged; the window names no DOS of its own.
    const bool deep = error.kind == disk::EditErrorKind::TooDeep;
    const auto row = error.kind == disk::EditErrorKind::NotThisDos ? lang::CG_UNKNOWN_DOS
                     : deep                                        ? lang::CG_TOO_DEEP
                            : static_cast<lang::ChangeMsg>(static_cast<int>(error.kind));
    const lang::Sprache& sp = m_.p.sprache;
    const std::string one =
        deep ? std::to_string(disk::MAX_DIRECTORY_DEPTH) : lang::sectorCount(sp, error.needed);
    std::string text =
        lang::changeMessage(sp, row, error.subject, one, std::to_string(error.available));
    if (error.bitmapDamaged) text += "\r\n" + lang::changeMessage(sp, lang::CG_BITMAP_DAMAGED);
    m_.p.dialogs.message(text, platform::Icon::Error, platform::Buttons::Ok);
}

bool DiskChanges::saved(const disk::SaveResult& r) {
    using S = disk::SaveStatus;
    const std::string wait = std::to_string((lockWaitMs + 999) / 1000);
    switch (r.status) {
        case S::Ok:
            if (r.links > 1)
                m_.p.dialogs.message(lang::changeMessage(m_.p.sprache, lang::CG_HARD_LINKS, r.path,
                                                         std::to_string(r.links)),
                                     platform::Icon::Warning, platform::Buttons::Ok);
            return true;
        case S::ReadOnly:
            say(lang::CG_READ_ONLY_IMAGE, r.path);
            break;
        case S::FolderNotWritable:
            // An immutable image refuses the rename too: name the image, not its folder.
            say(disk::isImmutable(r.path) ? lang::CG_READ_ONLY_IMAGE : lang::CG_READ_ONLY_FOLDER,
                r.path);
            break;
        case S::Busy:
            m_.p.dialogs.message(
                lang::changeMessage(m_.p.sprache, lang::CG_IMAGE_BUSY, r.path, wait),
                platform::Icon::Error, platform::Buttons::Ok);
            break;
        case S::Changed:
            say(lang::CG_IMAGE_CHANGED, r.path);
            break;
        case S::Link:
            say(lang::CG_IMAGE_LINK, r.path + " -> " + r.other);
            break;
        case S::OwnerNotKept:
        case S::GroupNotKept:
        case S::ModesNotKept:
            say(lang::CG_OWNER_NOT_KEPT, r.path);
            break;
        case S::NotFlushed:
            // The change is in place; only the folder's record of it may not be on the disk.
            say(lang::CG_WRITE_FAILED, r.path + "\r\n" + common::IO_FEHLER_TEXT(r.ioCode));
            return true;
        case S::NotAFile:
            say(lang::CG_NOT_REGULAR, r.path);
            break;
        case S::OutputExists:
        case S::OutputIsImage:
            say(lang::CG_IMAGE_EXISTS, r.path);
            break;
        case S::Failed:
            if (disk::isImmutable(r.path)) {
                say(lang::CG_READ_ONLY_IMAGE, r.path);
                break;
            }
            say(lang::CG_WRITE_FAILED, r.path + "\r\n" + common::IO_FEHLER_TEXT(r.ioCode));
            break;
    }
    return false;
}

bool DiskChanges::current(const std::string& name) {
    const std::string path = disk::imagePath(m_.p.disk.PCPFAD, name);
    disk::FileStamp now;
    if (const int err = disk::stampOf(path, now); err == ENOENT || err == ENOTDIR) {
        m_.p.dialogs.message(lang::desktopMessage(m_.p.sprache, lang::DESKTOP_IMAGE_GONE, name),
                             platform::Icon::Error, platform::Buttons::Ok);
        relist(name, selectedRow());
        return false;
    }
    if (now != m_.p.listedStamp) {
        changedOutside(name);
        return false;
    }
    return true;
}

bool DiskChanges::stillListed(const platform::FileStamp& locked) const {
    const disk::FileStamp& listed = m_.p.listedStamp;
    return locked.device == listed.device && locked.inode == listed.inode &&
           locked.size == listed.size && locked.mtimeNs == listed.modifiedNs;
}

void DiskChanges::changedOutside(const std::string& name) {
    const Pick pick = selectedRow();
    m_.p.dialogs.message(lang::diskMenuText(m_.p.sprache, lang::DM_IMAGE_CHANGED),
                         platform::Icon::Warning, platform::Buttons::Ok);
    relist(name, pick);
}

bool DiskChanges::apply(const std::string& name, const Edit& edit, Done done) {
    const std::string path = disk::imagePath(m_.p.disk.PCPFAD, name);
    // The image is read afresh for the change; it must still be the one the list shows.
    if (!current(name)) return false;
    disk::SaveResult opened;
    auto update = disk::ImageUpdate::open(path, true, opened, lockWaitMs);
    if (!update) return saved(opened);
    // Another program may have held the lock at the comparison above and changed the image
    // before it let go: what was read under the lock must still be what the list shows.
    if (!stillListed(update->stamp())) {
        update.reset();  // the lock goes before the image is listed again
        changedOutside(name);
        return false;
    }
    std::vector<uint8_t> original = update->bytes();
    disk::EditError error;
    auto editor = disk::DiskEditor::open(original, disk::isXfdName(name), std::nullopt, error);
    if (!editor) {
        fail({error.kind, path, 0, 0});
        return false;
    }
    const disk::CheckReport before = disk::checkImage(editor->image());
    if (const disk::EditError e = edit(*editor)) {
        fail(e);
        return false;
    }
    // A damaged disk may stay as damaged as it was, but no change may make a disk worse.
    const disk::CheckReport after = disk::checkImage(editor->image());
    if (!after.healthy() && (before.healthy() || disk::worseThan(after, before))) {
        say(lang::CG_RESULT_DAMAGED, disk::findingText(after.findings.front()));
        return false;
    }
    std::vector<uint8_t> bytes = editor->bytes();
    if (bytes == original) return true;
    if (!saved(update->save(bytes))) return false;
    remember(path, std::move(original), std::move(bytes), std::move(done));
    // As korvel-cli says it: the change was allowed because it makes nothing worse.
    if (!before.healthy())
        m_.p.dialogs.message(lang::diskMenuText(m_.p.sprache, lang::DM_DAMAGED_BEFORE),
                             platform::Icon::Information, platform::Buttons::Ok);
    return true;
}

void DiskChanges::remember(const std::string& path, std::vector<uint8_t> before,
                           std::vector<uint8_t> after, Done done) {
    if (path != undoImage_) {
        undo_.clear();
        undoImage_ = path;
    }
    undo_.push_back({std::move(before), std::move(after), std::move(done)});
    if (undo_.size() > UNDO_LEVELS) undo_.pop_front();
}

void DiskChanges::undo() {
    if (!canUndo()) return;
    const std::string name = m_.p.LabelPcFile;
    // Only the image exactly as the last change left it is put back: a change made meanwhile
    // by another program would otherwise be lost.
    disk::SaveResult opened;
    const auto update = disk::ImageUpdate::open(undoImage_, true, opened, lockWaitMs);
    if (!update) {
        saved(opened);
        return;
    }
    if (update->bytes() != undo_.back().after) {
        undo_.clear();
        say(lang::CG_CHANGED_OUTSIDE, undoImage_);
        return;
    }
    if (!saved(update->save(undo_.back().before))) return;
    // The entry the change took away or altered is selected again.
    const Pick pick = undo_.back().done.restore;
    undo_.pop_back();
    relist(name, pick);
}

}  // namespace korvel::app

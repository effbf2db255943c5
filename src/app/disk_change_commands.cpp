// Delete, rename, lock and unlock the selected Atari entry, and new MyDOS folders in the
// listed directory.
#include "app/disk_change_paths.h"
#include "app/disk_changes.h"
#include "app/main_model.h"
#include "common/strings.h"
#include "disk/dos2/directory_walk.h"
#include "disk/host/host_names.h"

namespace korvel::app {

namespace {

// The selected row as the editor addresses it, with the paths found in the current tree.
struct Selected {
    disk::AFILES row;
    int32_t index = 0;
    ListedEntry entry;
};

// Finds the listed directory in a freshly walked tree, then the entry in it that belongs to the
// row; nullopt when either is missing, for which the callers say that it was not found. The index
// goes into ALISTE as it stands, so a row must be selected before this is called. The row is
// copied into the result and stays valid when a later relist changes the list.
std::optional<Selected> selected(const Programm& p) {
    const int32_t index = p.atariSelection;
    const disk::AFILES& row = p.disk.ALISTE[static_cast<std::size_t>(index)];
    const disk::DirectoryTree tree = disk::walkDirectories(p.disk);
    const auto dir = listedDirectory(p.disk, tree);
    if (!dir) return std::nullopt;
    const auto entry = listedEntry(tree, *dir, row);
    if (!entry) return std::nullopt;
    return Selected{row, index, *entry};
}

// A name the user typed, for the last component of a path: what the editor's name mapping
// takes, without the path separators.
std::optional<disk::AtariName> typedEntryName(const std::string& typed) {
    // The text ends up as one component of an editor path: in "A>B" the separator would lead into
    // another directory instead of naming an entry.
    if (typed.find_first_of(">/") != std::string::npos) return std::nullopt;
    return disk::typedName(common::ENTFLEER(typed));
}

// The editor found an entry of that name; it must be the one the user selected (a directory
// can hold the same name twice when damaged).
disk::EditError sameEntry(disk::EditError error, const disk::EditDone& done, const Selected& s) {
    // With two entries of one name starting at sectors 40 and 90 and the second selected, the
    // editor may report 40. That differs from the row's 90, so the edit counts as failed with
    // NotFound. An error of the editor itself passes through unchanged.
    if (!error && done.first != s.row.SECT)
        return {disk::EditErrorKind::NotFound, s.entry.path, 0, 0};
    return error;
}

}  // namespace

// On failure the box has already been shown here, so callers just return.
std::optional<std::string> DiskChanges::listedPath(const std::string& name) {
    const disk::DirectoryTree tree = disk::walkDirectories(m_.p.disk);
    if (const auto dir = listedDirectory(m_.p.disk, tree)) return dir->path;
    say(lang::CG_NOT_FOUND, name);
    return std::nullopt;
}

// nullopt means that nothing speaks against deleting. The lock bit 0x20 is tested for files only;
// a directory is judged by whether it still holds entries.
std::optional<lang::ChangeMsg> DiskChanges::deleteRefusal(const ListedEntry& entry) const {
    const disk::RawEntry& e = entry.raw;
    if (!e.isDirectory())
        return (e.flag & 0x20) != 0 ? std::optional(lang::CG_LOCKED) : std::nullopt;
    const disk::DirectoryTree tree = disk::walkDirectories(m_.p.disk);
    // `opens` is the directory's index in tree.dirs, which fits this new walk because the disk has
    // not changed since the entry was found. An index outside the tree gives no refusal here and
    // leaves the decision to removeDirectory.
    if (e.opens >= 0 && e.opens < static_cast<int32_t>(tree.dirs.size()) &&
        tree.dirs[static_cast<std::size_t>(e.opens)].entryCount > 0)
        return lang::CG_NOT_EMPTY;
    return std::nullopt;
}

DiskChanges::Pick DiskChanges::selectedRow() const {
    Pick pick;
    if (m_.hasAtariSelection()) pick.index = m_.p.atariSelection;
    return pick;
}

void DiskChanges::deleteEntry() {
    if (!canChangeEntry()) return;
    // A copy, because a box refreshes the window and empties the label, while apply and relist
    // still need the name afterwards.
    const std::string name = m_.p.LabelPcFile;
    if (!current(name)) return;
    const auto s = selected(m_.p);
    if (!s) {
        say(lang::CG_NOT_FOUND, m_.p.LabelPcFile);
        return;
    }
    const bool directory = s->row.ATTR == disk::DIRECTORY_FLAG;
    // Start sector and row number of the selection: it serves both the relist when nothing was
    // deleted and the undo step.
    const Pick same{s->row.SECT, {}, s->index};
    // What DOS would refuse is refused before the question, not after it.
    if (const auto refused = deleteRefusal(s->entry)) {
        say(*refused, s->entry.path);
        relist(name, same);
        return;
    }
    const lang::Sprache& sp = m_.p.sprache;
    if (!ask(lang::changeMessage(sp, directory ? lang::CG_ASK_DELETE_DIR : lang::CG_ASK_DELETE_FILE,
                                 s->entry.path))) {
        // A No also needs the relist, since closing the box has refreshed the window.
        relist(name, same);
        return;
    }
    const bool deleted =
        apply(name,
              [&](disk::DiskEditor& e) {
                  disk::EditDone done;
                  const disk::EditError error = directory ? e.removeDirectory(s->entry.path, &done)
                                                          : e.remove(s->entry.path, &done);
                  return sameEntry(error, done, *s);
              },
              {directory ? lang::DM_UNDO_REMOVE_DIR : lang::DM_UNDO_DELETE, s->entry.path, same});
    // After a deletion the start sector no longer identifies a row, so only the position is handed
    // on: deleting row 4 gives {-1, {}, 4}.
    relist(name, deleted ? Pick{-1, {}, s->index} : same);
}

void DiskChanges::renameEntry() {
    if (!canChangeEntry()) return;
    const std::string name = m_.p.LabelPcFile;
    if (!current(name)) return;
    const auto s = selected(m_.p);
    if (!s) {
        say(lang::CG_NOT_FOUND, name);
        return;
    }
    // Asked before the input box, so that nobody types a name for an entry that cannot be renamed.
    if (lockedSelection()) {
        say(lang::CG_LOCKED, s->entry.path);
        relist(name, {s->row.SECT, {}, s->index});
        return;
    }
    const lang::Sprache& sp = m_.p.sprache;
    const auto typed = m_.p.dialogs.input(sp.tx(lang::CHANGE_MSG_ROWS, lang::CG_RENAME_CAPTION),
                                          sp.tx(lang::CHANGE_MSG_ROWS, lang::CG_RENAME_PROMPT),
                                          disk::hostName(s->entry.raw.name));
    const Pick same{s->row.SECT, {}, s->index};
    if (!typed) {
        relist(name, same);
        return;
    }
    const auto newName = typedEntryName(*typed);
    if (!newName) {
        // A bad name does not return here: it shares the relist at the end with the finished
        // rename.
        say(lang::CG_BAD_NAME, *typed);
    } else {
        // The result is not needed. sameEntry accepts the rename only with an unchanged start
        // sector, so `same` fits the row whether the edit succeeded or failed.
        apply(name,
              [&](disk::DiskEditor& e) {
                  disk::EditDone done;
                  return sameEntry(e.rename(s->entry.path, *newName, &done), done, *s);
              },
              {lang::DM_UNDO_RENAME, s->entry.path, same});
    }
    relist(name, same);
}

// Serves both directions: `locked` goes to canLock, to the editor and into the choice of the undo
// text. It asks no question first.
void DiskChanges::setLocked(bool locked) {
    if (!canLock(locked)) return;
    const std::string name = m_.p.LabelPcFile;
    if (!current(name)) return;
    const auto s = selected(m_.p);
    if (!s) {
        say(lang::CG_NOT_FOUND, name);
        return;
    }
    const Pick same{s->row.SECT, {}, s->index};
    apply(name,
          [&](disk::DiskEditor& e) {
              disk::EditDone done;
              return sameEntry(e.setLocked(s->entry.path, locked, &done), done, *s);
          },
          {locked ? lang::DM_UNDO_LOCK : lang::DM_UNDO_UNLOCK, s->entry.path, same});
    relist(name, same);
}

void DiskChanges::newFolder() {
    if (!imageListed()) return;
    const std::string name = m_.p.LabelPcFile;
    if (!current(name)) return;
    const auto dir = listedPath(name);
    if (!dir) return;
    Pick pick = selectedRow();
    // Tested apart from imageListed so that the user is told why no folder can be made, instead of
    // the command silently doing nothing.
    if (!canMakeFolders()) {
        say(lang::CG_NO_SUBDIRECTORIES);
        relist(name, pick);
        return;
    }
    // The edit below overwrites `pick` with the new folder; the undo step needs the selection as
    // it was before.
    const Pick before = pick;
    const lang::Sprache& sp = m_.p.sprache;
    const auto typed = m_.p.dialogs.input(sp.tx(lang::CHANGE_MSG_ROWS, lang::CG_FOLDER_CAPTION),
                                          sp.tx(lang::CHANGE_MSG_ROWS, lang::CG_FOLDER_PROMPT), "");
    // A cancelled box matches neither branch and goes straight to the relist with the old
    // selection.
    if (typed && !typedEntryName(*typed)) {
        say(lang::CG_BAD_NAME, *typed);
    } else if (typed) {
        // typedEntryName has only checked the name; the path takes the text itself, passed through
        // the same ENTFLEER, so what was checked is what gets created.
        const std::string path = childPath(*dir, common::ENTFLEER(*typed));
        apply(name,
              [&](disk::DiskEditor& e) {
                  disk::EditDone done;
                  disk::EditError error = e.makeDirectory(path, &done);
                  // Set only on success. The new folder is found by its start sector; the old row
                  // number is dropped, as it belongs to another entry.
                  if (!error) pick = {done.first, {}, -1};
                  return error;
              },
              {lang::DM_UNDO_NEW_FOLDER, path, before});
    }
    relist(name, pick);
}

}  // namespace korvel::app

namespace korvel::app {

// Brings back the deleted entry in `slot` of `dirPath` through undelete, which also receives `as`;
// `shown` is used only for the undo text. Returns whether the change was applied.
bool DiskChanges::restoreDeleted(const std::string& dirPath, int32_t slot,
                                 const disk::AtariName* as, const std::string& shown) {
    if (!imageListed()) return false;
    const std::string name = m_.p.LabelPcFile;
    int32_t first = -1;
    const bool done = apply(
        name,
        [&](disk::DiskEditor& e) {
            disk::EditDone d;
            const disk::EditError error = e.undelete(dirPath, slot, as, &d);
            // Carried out of the lambda because `d` ends with it. It is set on an error too, so
            // the relist below uses it only when `done` is true.
            first = d.first;
            return error;
        },
        Done{lang::DM_UNDO_RESTORE, shown, Pick{}});
    relist(name, Pick{done ? first : -1, "", -1});
    return done;
}

}  // namespace korvel::app

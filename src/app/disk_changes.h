#pragma once
// Changing the open disk image from the main window: copying PC files and folders onto it,
// deleting, renaming, locking and unlocking the selected entry, new MyDOS folders, new blank
// images in the listed PC folder, undoing the last changes, and writing the selected file out
// for a drag to the file manager.
//
// Every change reads the image file, makes the change in memory with the core's disk editor,
// checks the result and writes it through a temporary file renamed over the image (as
// korvel-cli does); a change that cannot be made says why and leaves the file as it was. Then
// the image is read again and listed with the changed entry selected. Boxes the change shows
// run the activation refresh, which empties the lists; the change's own listing comes after.
//
// Enable rules of these commands (beside the specified ones of CommandStates):
//   copy onto the disk: an image is listed for changing (imageListed), also an empty one
//   copy a folder onto the disk, new folder: imageListed and the disk is a MyDOS disk
//   delete, rename: imageListed, an Atari row is selected and it is no locked file
//   lock / unlock: imageListed and an Atari row is selected, a file that is unlocked / locked
//   undo: imageListed and the last changes were made to that image
//   new image, boot disk from program: a PC folder is listed
// "Listed for changing": the header names the image the working copy was built from, it is no
// SpartaDOS disk, the sector editor wrote no unsaved change into its working copy, and it holds
// a file system KORVEL can change (a boot disk, another DOS's disk or an unformatted one is
// listed and named in the status line, but every change is greyed).
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disk/dos2/disk_edit.h"
#include "disk/image/image_save.h"
#include "lang/disk_change_texts.h"
#include "lang/disk_menu_texts.h"

namespace korvel::app {

class MainModel;
struct ListedEntry;

// The formats of a new image, as korvel-cli new offers them.
struct NewImageFormat {
    lang::ChangeMsg label;
    disk::DosKind kind;
    int32_t sectorSize;  // 0: chosen in the dialog (MyDOS, any size)
    int32_t sectors;
};
const std::vector<NewImageFormat>& newImageFormats();

// What the new-image dialog returns.
struct NewImageRequest {
    std::string name;  // file name in the listed folder, ".atr" added when it has no extension
    int format = 0;    // index into newImageFormats()
    int32_t sectors = 720;
    int32_t sectorSize = 128;
};

// Says in a box what is wrong with a new image's name and format; true when it can be made.
using NewImageCheck = std::function<bool(const NewImageRequest&)>;

// The dialogs of these commands that the message boxes do not cover.
struct ChangeDialogs {
    virtual ~ChangeDialogs() = default;
    // PC files to copy onto the disk; empty when cancelled.
    virtual std::vector<std::string> chooseFiles(const std::string& folder) = 0;
    // A PC folder to copy onto the disk; nullopt when cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& start) = 0;
    // The new image's name and format, starting from `proposed`; a request `check` refuses
    // keeps the dialog open with what was typed. nullopt when cancelled.
    virtual std::optional<NewImageRequest> newImage(const NewImageRequest& proposed,
                                                    const NewImageCheck& check) = 0;
    // The binary load file a boot disk is made from; nullopt when cancelled.
    virtual std::optional<std::string> chooseProgram(const std::string& folder) = 0;
};

class DiskChanges {
public:
    DiskChanges(MainModel& model, ChangeDialogs& dialogs) : m_(model), dialogs_(dialogs) {}

    MainModel& model() { return m_; }
    // Runs before each question that deletes or replaces (the window makes No its default).
    std::function<void()> beforeQuestion;

    // How long a change waits for another program's lock on the image (see
    // disk/image/image_save.h).
    int lockWaitMs = 3000;

    // --- enable rules (see above) ---
    // The header names the image the working copy was built from, it is no SpartaDOS disk and
    // the sector editor changed nothing in it (whether KORVEL can change it aside).
    bool imageShown() const;
    // imageShown, and the disk holds a file system KORVEL can change (as korvel-cli's put
    // opens it).
    bool imageListed() const;
    // What the shown disk is when KORVEL cannot change it ("No file system on this disk:
    // boot: ..."), for the status line; empty otherwise.
    std::string notChangeableText() const;
    bool canChangeEntry() const;
    // Delete and rename: canChangeEntry, and the row is no locked file (the list shows the lock).
    bool canDeleteOrRename() const;
    bool canLock(bool locked) const;
    // New folder, copy a PC folder: imageListed and the listed disk is a MyDOS disk.
    bool canMakeFolders() const;
    bool canUndo() const;
    bool canNewImage() const;
    // A file row is selected in a listed image (working copy changes allowed): it can be
    // dragged out.
    bool canExport() const;
    // PC files may be dragged over the Atari list: an image is listed (whether it can be
    // written is said at the drop).
    bool acceptsDrops() const;
    // Free sectors of the listed image as DOS counts them; -1 when no image is listed for
    // changing or its DOS is not known.
    int32_t freeSectors() const;
    // The free field's text: the count, "–" for a shown disk KORVEL cannot change, or empty.
    std::string freeText() const;
    // Caption of the undo command: what it undoes ("Rückgängig: HELLO.TXT löschen"), or the
    // plain caption when nothing can be undone.
    std::string undoCaption() const;

    // --- commands ---
    // Copies PC files and folders (folders become MyDOS subdirectories) into the listed
    // directory, or into the subdirectory of Atari row `folderRow`; asks before replacing files
    // of the same name. Says why when the listed image cannot be written.
    void copyIn(const std::vector<std::string>& paths, int32_t folderRow = -1);
    // "Dateien auf die Diskette kopieren": the file dialog (in the PC folder files were last
    // copied from), then copyIn.
    void copyInChosen();
    // "Ordner auf die Diskette kopieren": the folder dialog, then copyIn.
    void copyFolderInChosen();
    void deleteEntry();
    void renameEntry();
    void setLocked(bool locked);
    void newFolder();
    void newImage();
    // "Startdiskette aus Programm": a binary load file, then the new image's name and format
    // as for newImage; the image holds the program and boots into it.
    void bootDisk();
    // Brings back the deleted entry in slot `slot` of directory `dirPath` of the listed image
    // (as `as` when given; see DiskEditor::undelete), undoable like every change; `shown` names
    // it in the undo caption. False when it was refused (said why) or failed.
    bool restoreDeleted(const std::string& dirPath, int32_t slot, const disk::AtariName* as,
                        const std::string& shown);
    void undo();
    // Writes the selected file into `folder` under the name extract gives it; its path, or
    // nullopt (after an error box) when it could not be written.
    std::optional<std::string> exportSelected(const std::string& folder);

private:
    using Edit = std::function<disk::EditError(disk::DiskEditor&)>;
    // Why DOS would refuse to delete the entry (a locked file, a directory that is not empty).
    std::optional<lang::ChangeMsg> deleteRefusal(const ListedEntry& entry) const;
    // Which row to select after the listing: the entry starting at `sect`, else the row
    // showing `name`, else row `index` (clamped), else the first.
    struct Pick {
        int32_t sect = -1;
        std::string name;
        int32_t index = -1;
    };
    // What a change did, for the undo caption, and the row to select when it is undone.
    struct Done {
        lang::DiskMenuText what = lang::DM_UNDO_DELETE;
        std::string subject;
        Pick restore;
    };
    struct UndoStep {
        std::vector<uint8_t> before, after;
        Done done;
    };
    // The listed image as the disk editor sees it, kept for one listing.
    struct ListedDisk {
        uint32_t revision = UINT32_MAX;
        std::string path;
        bool myDos = false;
        bool changeable = false;  // the disk editor opens it
        std::string what;         // when not: what the disk is, in words
    };

    MainModel& m_;
    ChangeDialogs& dialogs_;
    std::string undoImage_;  // path of the image the undo steps belong to
    std::deque<UndoStep> undo_;
    std::string lastPcFolder_;  // where files were last copied from
    mutable ListedDisk listed_;

    std::string imageFile() const;
    // Of image `name` in the listed PC folder (the boxes of a command forget LabelPcFile).
    const ListedDisk& listedDisk(const std::string& name) const;
    bool lockedSelection() const;
    // Why the image in the list cannot take a change now; nullopt when it can.
    std::optional<std::string> refusal() const;
    bool apply(const std::string& name, const Edit& edit, Done done);
    // Says why a save or the opening for one was refused; true when `result` is a success
    // (after warning about other names of the image).
    bool saved(const disk::SaveResult& result);
    void fail(const disk::EditError& error);
    void say(lang::ChangeMsg row, const std::string& subject = {});
    // A question that deletes or replaces (No is the default answer); true for Yes.
    bool ask(const std::string& question);
    // The image file is still the one listed, unchanged; otherwise says so (gone, or changed by
    // another program), lists it again and gives false.
    bool current(const std::string& name);
    // The image locked for a change (`locked`: its stamp under the lock) is the one listed.
    bool stillListed(const platform::FileStamp& locked) const;
    // Says that another program changed the image and lists it again.
    void changedOutside(const std::string& name);
    void remember(const std::string& path, std::vector<uint8_t> before, std::vector<uint8_t> after,
                  Done done);
    void relist(const std::string& name, const Pick& pick);
    void restoreLevels();
    void selectPick(const Pick& pick);
    std::optional<disk::AtariName> askName(const std::string& pcName);
    // Editor path of the listed directory; nullopt after saying it is not found.
    std::optional<std::string> listedPath(const std::string& name);
    // The row selected now, to be selected again after the listing.
    Pick selectedRow() const;
    void copyInto(std::string name, const std::vector<std::string>& paths, int32_t folderRow);
    std::optional<std::string> rowFolder(const std::string& dir, int32_t folderRow) const;
    // Where a new image goes and its geometry, checked; nullopt after saying what is wrong.
    struct NewImageTarget {
        std::string name;  // file name in the listed folder
        std::string path;
        disk::DosLayout layout;
        disk::Container container = disk::Container::Atr;
    };
    std::optional<NewImageTarget> newImageTarget(const NewImageRequest& request);
    // Writes a new image (healthy, checked) and lists it, selecting the entry from `first`;
    // `notice`, when given, is shown once the image is written.
    void writeNewImage(const NewImageTarget& target, const disk::DiskEditor& editor, int32_t first,
                       const std::string& notice = {});
    // The new-image dialog until it names an image that can be made; nullopt when cancelled.
    // The new image's format proposed for a boot disk of `program`: the first one it fits on.
    NewImageRequest bootDiskProposal(const std::vector<uint8_t>& program,
                                     const disk::AtariName& name) const;
    std::optional<NewImageTarget> askNewImage(
        const NewImageRequest& proposed, const std::function<bool(const NewImageTarget&)>& fits);
};

}  // namespace korvel::app

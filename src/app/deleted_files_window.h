#pragma once
// The deleted files window: the deleted DOS 2 / MyDOS entries of the listed image with how sure
// their recovery is; Restore brings a whole one back (through the main window's change, with
// its undo), Save as writes what is surely left of one to a PC file.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disk/doctor/deleted_files.h"
#include "lang/sprache.h"

class QPushButton;
class QTreeWidget;

namespace korvel::app {

class DeletedFilesWindow : public QDialog {
    Q_OBJECT
public:
    DeletedFilesWindow(const lang::Sprache& sprache, QWidget* parent = nullptr);

    // Lists the deleted files of `disk`, the image `imageName`.
    void showDisk(const disk::AtariDisk& disk, const std::string& imageName);
    const std::vector<disk::DeletedFile>& files() const { return files_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* saveAsButton() const { return saveAs_; }

    // Restore of the selected file (its directory path, slot, name); true when it came back.
    std::function<bool(const disk::DeletedFile& file, const std::string& dirPath)> onRestore;
    // The file Restore chose, for the main window once the window is closed.
    std::optional<disk::DeletedFile> chosen;
    std::string chosenDirectory;
    // Save as: the bytes surely the selected file's, and its name as a proposal.
    std::function<void(const std::vector<uint8_t>& bytes, const std::string& name)> onSaveAs;

private:
    const lang::Sprache& sprache_;
    const disk::AtariDisk* disk_ = nullptr;
    std::string image_;
    disk::SectorHolders holders_;
    std::vector<disk::DeletedFile> files_;
    QTreeWidget* list_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* saveAs_ = nullptr;

    const disk::DeletedFile* selected() const;
    void updateButtons();
    void fill();
};

}  // namespace korvel::app

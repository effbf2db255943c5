// The sector map in the main window: its menu item beside the sector editor's, the window, and
// what its clicks do: a file's cell selects the file in the Atari list (through the lists' own
// clicks, as the collection search does), a double-click opens the sector editor there.
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <filesystem>

#include "app/deleted_files_window.h"
#include "app/main_window.h"
#include "app/sector_map_window.h"
#include "disk/doctor/sector_map.h"
#include "lang/doctor_texts.h"
#include "platform/io_error_box.h"
#include "platform/qt_dialogs.h"
#include "platform/safe_file.h"

namespace korvel::app {

void THauptForm::buildDoctorCommands() {
    sectorMapAction_ = new QAction(this);
    sectorMapAction_->setObjectName(QStringLiteral("SectorMapAction"));
    connect(sectorMapAction_, &QAction::triggered, this, [this] { MenuItemSectorMapClick(); });
    menus_[2]->insertAction(nullptr, sectorMapAction_);
    deletedFilesAction_ = new QAction(this);
    deletedFilesAction_->setObjectName(QStringLiteral("DeletedFilesAction"));
    connect(deletedFilesAction_, &QAction::triggered, this,
            [this] { MenuItemDeletedFilesClick(); });
    menus_[2]->insertAction(nullptr, deletedFilesAction_);
}

void THauptForm::applyDoctorTexts() {
    if (sectorMapAction_ == nullptr) return;
    sectorMapAction_->setText(
        platform::toQt(lang::doctorText(programm_->sprache, lang::DR_MAP_MENU)));
    deletedFilesAction_->setText(
        platform::toQt(lang::doctorText(programm_->sprache, lang::DR_DELETED_MENU)));
}

void THauptForm::MenuItemSectorMapClick() {
    Programm& p = *programm_;
    // The map of the image whose files are listed; nothing without one.
    if (!p.disk.hasImage() || p.openImage.empty() || p.disk.SPARTA) return;
    if (sectorMapWindow_ == nullptr) {
        sectorMapWindow_ = new SectorMapWindow(p.sprache, this);
        // The window closes on the click: the file is then selected in the list behind it.
        sectorMapWindow_->onFileChosen = [this](const std::string& path) {
            sectorMapWindow_->chosenFile = path;
            sectorMapWindow_->accept();
        };
        sectorMapWindow_->onSectorOpened = [this](int32_t sector) {
            selection::Uebergabe& u = programm_->uebergabe;
            u.MODE = 0;
            u.START = sector;
            if (hooks().sectorEditor) hooks().sectorEditor();
            u.START = 0;
        };
    }
    sectorMapWindow_->setMap(disk::mapSectors(p.disk), p.openImage);
    sectorMapWindow_->chosenFile.clear();
    const std::string image = (std::filesystem::path(p.LabelPcDirectory) / p.openImage).string();
    sectorMapWindow_->exec();
    afterModal();
    if (!sectorMapWindow_->chosenFile.empty())
        showCatalogueMatch(image, sectorMapWindow_->chosenFile);
}

void THauptForm::MenuItemDeletedFilesClick() {
    Programm& p = *programm_;
    if (!p.disk.hasImage() || p.openImage.empty() || p.disk.SPARTA) return;
    if (deletedFilesWindow_ == nullptr) {
        deletedFilesWindow_ = new DeletedFilesWindow(p.sprache, this);
        // Restore closes the window; the change then runs on the listed image as every change.
        deletedFilesWindow_->onRestore = [this](const disk::DeletedFile& f,
                                                const std::string& dirPath) {
            deletedFilesWindow_->chosen = f;
            deletedFilesWindow_->chosenDirectory = dirPath;
            return true;
        };
        deletedFilesWindow_->onSaveAs = [this](const std::vector<uint8_t>& bytes,
                                               const std::string& name) {
            Programm& pr = *programm_;
            const std::string proposed =
                (std::filesystem::path(pr.LabelPcDirectory) / name).string();
            std::string target;
            if (chooseDeletedFileTarget) {
                target = chooseDeletedFileTarget(proposed);
            } else {
                target = platform::fromQt(QFileDialog::getSaveFileName(
                    deletedFilesWindow_, QString(), platform::toQt(proposed)));
            }
            if (target.empty()) return;
            const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (const int32_t err = platform::writeFileReplacing(target, view))
                platform::IO_FEHLER(pr.dialogs, err);
        };
    }
    deletedFilesWindow_->showDisk(p.disk, p.openImage);
    deletedFilesWindow_->chosen.reset();
    const std::string image = (std::filesystem::path(p.LabelPcDirectory) / p.openImage).string();
    deletedFilesWindow_->exec();
    afterModal();
    const std::optional<disk::DeletedFile> chosen = deletedFilesWindow_->chosen;
    if (!chosen) return;
    showCatalogueMatch(image, "");  // the image listed again, as the change needs it
    const std::string dir = deletedFilesWindow_->chosenDirectory;
    runChange([&](DiskChanges& c) { c.restoreDeleted(dir, chosen->slot, nullptr, chosen->path); });
}

}  // namespace korvel::app

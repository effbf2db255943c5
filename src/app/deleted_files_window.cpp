/*
 * Lists the deleted files found on a disk and hands the selected one to callbacks of the owner, so
 * the window itself changes no disk and writes no file. showDisk starts everything: it checks the
 * disk, collects the files and fills the list. List rows and files_ have the same order, and
 * selected() relies on this to turn the current row into a file for the buttons. The window keeps
 * only a pointer to the disk and a reference to the language, so both must outlive its use.
 */
#include "app/deleted_files_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "lang/doctor_texts.h"
#include "platform/qt_dialogs.h"

namespace korvel::app {

namespace {

std::string sureness(const lang::Sprache& s, const disk::DeletedFile& f) {
    switch (f.recovery) {
        case disk::Recovery::Whole:
            return lang::doctorText(s, lang::DR_RECOVERY_WHOLE);
        // Tells how many sectors are left of how many the entry counts, for example 3 of 5.
        case disk::Recovery::Partial:
            return lang::doctorText(s, lang::DR_RECOVERY_PARTIAL, std::to_string(f.sectors.size()),
                                    std::to_string(f.count));
        default:
            return lang::doctorText(s, lang::DR_RECOVERY_NONE);
    }
}

}  // namespace

DeletedFilesWindow::DeletedFilesWindow(const lang::Sprache& sprache, QWidget* parent)
    : QDialog(parent), sprache_(sprache) {
    setObjectName(QStringLiteral("DeletedFilesWindow"));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(4);
    restore_ = new QPushButton(this);
    saveAs_ = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restore_);
    buttons->addWidget(saveAs_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(restore_, &QPushButton::clicked, this, [this] {
        const disk::DeletedFile* f = selected();
        if (!f || !onRestore) return;
        // The window closes only when the restore succeeded; otherwise it stays open with its list
        // unchanged. The directory path comes from the tree that checkDisk stored in holders_.
        if (onRestore(*f, holders_.tree.directoryPath(f->directory))) reject();
    });
    connect(saveAs_, &QPushButton::clicked, this, [this] {
        const disk::DeletedFile* f = selected();
        if (!f || !onSaveAs || !disk_) return;
        // The proposed name is the part after the last ">": "SUB>GAME.COM" gives "GAME.COM", and a
        // path without ">" is taken whole.
        const std::size_t cut = f->path.rfind('>');
        onSaveAs(disk::deletedFileBytes(*disk_, *f),
                 cut == std::string::npos ? f->path : f->path.substr(cut + 1));
    });
    resize(560, 320);
}

void DeletedFilesWindow::showDisk(const disk::AtariDisk& disk, const std::string& imageName) {
    disk_ = &disk;
    image_ = imageName;
    // The check must run first, because the search for deleted files works with the holders it
    // fills in.
    disk::checkDisk(disk, holders_);
    files_ = disk::findDeletedFiles(disk, holders_);
    fill();
}

// Sets all texts afresh on each call, so they follow the current language, then rebuilds the rows.
// files_ must already hold the new files, since changes of the current row call updateButtons,
// which looks into it.
void DeletedFilesWindow::fill() {
    const lang::Sprache& s = sprache_;
    setWindowTitle(platform::toQt(lang::doctorText(s, lang::DR_DELETED_TITLE, image_)));
    list_->setHeaderLabels({platform::toQt(lang::doctorText(s, lang::DR_COLUMN_NAME)),
                            platform::toQt(lang::doctorText(s, lang::DR_COLUMN_SECTORS)),
                            platform::toQt(lang::doctorText(s, lang::DR_COLUMN_FIRST)),
                            platform::toQt(lang::doctorText(s, lang::DR_COLUMN_SURENESS))});
    restore_->setText(platform::toQt(lang::doctorText(s, lang::DR_RESTORE)));
    saveAs_->setText(platform::toQt(lang::doctorText(s, lang::DR_SAVE_AS)));
    list_->clear();
    for (const disk::DeletedFile& f : files_)
        list_->addTopLevelItem(
            new QTreeWidgetItem({platform::toQt(f.path), QString::number(f.count),
                                 QString::number(f.start), platform::toQt(sureness(s, f))}));
    // This row is only a notice with no file behind it. Clicking it leaves both buttons disabled,
    // because selected() finds row 0 outside the empty files_.
    if (files_.empty())
        list_->addTopLevelItem(
            new QTreeWidgetItem({platform::toQt(lang::doctorText(s, lang::DR_NOTHING_DELETED))}));
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    if (!files_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
    // Needed for an empty result too, where no row is made current here and the buttons still have
    // to be set.
    updateButtons();
}

const disk::DeletedFile* DeletedFilesWindow::selected() const {
    // Without a current item the index is -1, which the test below turns into null.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || static_cast<std::size_t>(row) >= files_.size()) return nullptr;
    return &files_[static_cast<std::size_t>(row)];
}

// Restore needs a file whose recovery is whole, while Save as is content with at least one
// surviving sector, so a partial file can still be saved to the PC.
void DeletedFilesWindow::updateButtons() {
    const disk::DeletedFile* f = selected();
    restore_->setEnabled(f && f->recovery == disk::Recovery::Whole);
    saveAs_->setEnabled(f && !f->sectors.empty());
}

}  // namespace korvel::app

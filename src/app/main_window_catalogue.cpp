// The collection search in the main window: its menu item, its dialog, and the selection of a
// match, made through the same list clicks as a user's (so the selection steps, the refused
// images' messages and the refresh run as they always do).
#include <QAction>
#include <QMenu>
#include <filesystem>

#include "app/catalogue_dialog.h"
#include "app/list_box.h"
#include "app/list_click.h"
#include "app/main_window.h"
#include "common/strings.h"
#include "lang/catalogue_texts.h"
#include "platform/qt_dialogs.h"

namespace korvel::app {

namespace {

// The listed name of ALISTE row `row` as a path part: "NAME.EXT", "GAMES" for a folder.
std::string listedName(const disk::AFILES& entry) {
    const std::string name = common::ENTFLEER(entry.NAM());
    const std::string ext = common::ENTFLEER(entry.EXT());
    return ext.empty() || entry.ATTR == disk::DIRECTORY_FLAG ? name : name + "." + ext;
}

// The parts of an Atari path as the catalogue writes it ("GAMES>ARCADE>RUNNER.COM").
std::vector<std::string> pathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = path.find('>', start)) != std::string::npos; start = at + 1)
        parts.push_back(path.substr(start, at - start));
    if (start < path.size()) parts.push_back(path.substr(start));
    return parts;
}

}  // namespace

void THauptForm::buildCatalogueCommand() {
    catalogueAction_ = new QAction(this);
    // A key no other command of the window uses.
    catalogueAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    catalogueAction_->setShortcutContext(Qt::WindowShortcut);
    connect(catalogueAction_, &QAction::triggered, this, [this] { MenuItemCatalogueClick(); });
    menus_[0]->insertAction(action(Act::Quit), catalogueAction_);
    menus_[0]->insertSeparator(action(Act::Quit));
}

void THauptForm::applyCatalogueTexts() {
    catalogueAction_->setText(
        platform::toQt(programm_->sprache.tx(lang::CATALOGUE_UI_ROWS, lang::CU_MENU)));
}

void THauptForm::MenuItemCatalogueClick() {
    if (catalogueDialog_ == nullptr) catalogueDialog_ = new CatalogueDialog(*programm_, this);
    catalogueDialog_->setFolder(programm_->LabelPcDirectory.empty() ? programm_->disk.STAMMPFAD
                                                                    : programm_->LabelPcDirectory);
    if (catalogueDialog_->exec() != QDialog::Accepted) return;
    const catalogue::FindHit hit = catalogueDialog_->chosen();
    showCatalogueMatch(hit.image, hit.path);
}

void THauptForm::showCatalogueMatch(const std::string& image, const std::string& atariPath) {
    const std::filesystem::path file(image);
    model_->useFolderArgument(file.parent_path().string());
    FormActivate();  // the activation refresh lists the folder, as after any closed window
    const std::vector<disk::PFILES>& pc = programm_->pc.PLISTE;
    const std::string name = file.filename().string();
    const auto entry = std::find_if(
        pc.begin(), pc.end(), [&](const disk::PFILES& e) { return !e.isFolder && e.NAME == name; });
    if (entry == pc.end() || !clickListRow(PcList, static_cast<int>(entry - pc.begin()))) return;
    const std::vector<std::string> parts = pathParts(atariPath);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const disk::AtariDisk& d = programm_->disk;
        int row = -1;
        for (int32_t r = 0; row < 0 && r <= programm_->SRT_MAX && r < disk::ALISTE_ROWS; ++r)
            if (common::upperAscii(listedName(d.ALISTE[static_cast<std::size_t>(r)])) ==
                common::upperAscii(parts[i]))
                row = r;
        if (row < 0 || !clickListRow(AtariList, row)) return;
        if (i + 1 < parts.size()) emit AtariList->itemDoubleClicked(AtariList->item(row));
    }
}

}  // namespace korvel::app

// The commands of the sector editor window: one table gives each command its menu caption,
// toolbar hint, shortcut, icon and handler; menus and toolbar are built from it.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <string_view>

#include "disk/doctor/image_diff.h"
#include "disk/dos2/disk_check.h"
#include "lang/doctor_texts.h"
#include "platform/action_table.h"
#include "sector_editor/edit_form.h"
#include "sector_editor/status_panel.h"

namespace korvel::sector_editor {

namespace {

using ActionSpec = platform::ActionSpec<EditAction>;
using MenuSpec = platform::MenuSpec<EditAction>;

// Captions are E_MENU rows, hints E_HINT rows; icons live in :/sector_editor/icons.
constexpr std::array<ActionSpec, EDIT_ACTION_COUNT> ACTION_SPECS = {{
    {EditAction::Schliessen, "Schliessen", 2, 1, "ExitButton", "exit", "Ctrl+Q", false},
    {EditAction::Symbolleiste, "Symbolleiste", 4, 0, nullptr, nullptr, "", true},
    {EditAction::Sektorneulesen, "Sektorneulesen", 6, 2, "ReadButton", "read", "Ctrl+R", false},
    {EditAction::Sektorschreiben, "Sektorschreiben", 7, 3, "WriteButton", "write", "Ctrl+W", false},
    {EditAction::Wiederherstellen, "Wiederherstellen", 8, 4, "UndoButton", "undo", "Ctrl+Z", false},
    {EditAction::InkrementSektor, "InkrementSektor", 9, 7, "IncButton", "inc", "Ctrl+I", false},
    {EditAction::DekrementSektor, "DekrementSektor", 10, 5, "DecButton", "dec", "Ctrl+D", false},
    {EditAction::GotoSektor, "GotoSektor", 11, 6, "GotoButton", "goto", "Ctrl+G", false},
    {EditAction::naechsterSektor, "naechsterSektor", 12, 9, "VorwaertsButton", "forward", "Ctrl+N",
     false},
    {EditAction::vorherigerSektor, "vorherigerSektor", 13, 8, "ZurueckButton", "back", "Ctrl+V",
     false},
    {EditAction::Rueckfrage, "Rueckfrage", 15, 0, nullptr, nullptr, "", true},
    {EditAction::LinkBytesRO, "LinkBytesRO", 16, 0, nullptr, nullptr, "", true},
    {EditAction::ASCIIEdit, "ASCIIEdit", 17, 0, nullptr, nullptr, "", true},
    {EditAction::Inhalt, "Inhalt", 19, 0, nullptr, nullptr, "F1", false},
}};

// TEditForm::action() uses the enumerator's value as an array index, so row n must describe the
// enumerator with value n. A new command needs its enumerator, its row at the same position and a
// higher EDIT_ACTION_COUNT; a misplaced row stops the build here instead of swapping two commands
// at run time.
static_assert(platform::inIdOrder(ACTION_SPECS), "ACTION_SPECS is indexed by EditAction");

// Menus with their E_MENU caption rows and items; nullopt entries are separators.

const std::array<MenuSpec, 5>& menuSpecs() {
    using A = EditAction;
    // Built on the first call and kept, so the returned reference stays valid. The position of a
    // menu matters: createHistoryActions() takes the edit menu as menus[2], so Bearbeiten has to
    // remain the third entry.
    static const std::array<MenuSpec, 5> specs = {{
        {"Datei", 1, {A::Schliessen}},
        {"Ansicht", 3, {A::Symbolleiste}},
        {"Bearbeiten",
         5,
         {A::Sektorneulesen, A::Sektorschreiben, A::Wiederherstellen, std::nullopt,
          A::InkrementSektor, A::DekrementSektor, A::GotoSektor, std::nullopt, A::naechsterSektor,
          A::vorherigerSektor}},
        {"Optionen", 14, {A::Rueckfrage, A::LinkBytesRO, A::ASCIIEdit}},
        {"Hilfe", 18, {A::Inhalt}},
    }};
    return specs;
}

// Toolbar buttons left to right; nullopt leaves a gap between groups.
constexpr std::array<std::optional<EditAction>, 11> TOOLBAR = {EditAction::Schliessen,
                                                               EditAction::Sektorneulesen,
                                                               EditAction::Sektorschreiben,
                                                               EditAction::Wiederherstellen,
                                                               std::nullopt,
                                                               EditAction::DekrementSektor,
                                                               EditAction::GotoSektor,
                                                               EditAction::InkrementSektor,
                                                               std::nullopt,
                                                               EditAction::vorherigerSektor,
                                                               EditAction::naechsterSektor};

// Pairs each window action with the model command whose availability decides whether it is
// enabled. updateCommands() walks this list, so it never disables reading, writing or restoring a
// sector.
constexpr std::array<std::pair<EditAction, Command>, 5> NAVIGATION = {{
    {EditAction::InkrementSektor, Command::InkrementSektor},
    {EditAction::DekrementSektor, Command::DekrementSektor},
    {EditAction::GotoSektor, Command::GotoSektor},
    {EditAction::naechsterSektor, Command::naechsterSektor},
    {EditAction::vorherigerSektor, Command::vorherigerSektor},
}};

// A string_view need not end in a null character, so the length is passed along.
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

// Runs first among the create functions, because the menus and the toolbar are built from the
// pointers it stores in the actions array. It already reads the model's options, so the editor
// member must have been constructed.
void TEditForm::createActions() {
    platform::createActions(this, ACTION_SPECS, QStringLiteral(":/sector_editor/icons/"), actions);
    using A = EditAction;
    // Connects triggered, which Qt emits for a user's choice but not for setChecked(). The checked
    // flag it carries is dropped; handlers that need it ask the action itself.
    auto on = [this](A id, auto slot) { connect(action(id), &QAction::triggered, this, slot); };
    // QDialog's reject() ends in done(), and the override there runs FormClose(), so closing by
    // this command also offers to save pending changes.
    on(A::Schliessen, [this] { reject(); });
    on(A::Symbolleiste, [this] { SymbolleisteClick(); });
    on(A::Sektorneulesen, [this] { run(&SectorEditor::SektorneulesenClick); });
    on(A::Sektorschreiben, [this] { SektorschreibenClick(); });
    on(A::Wiederherstellen, [this] { run(&SectorEditor::WiederherstellenClick); });
    on(A::InkrementSektor, [this] { run(&SectorEditor::InkrementSektor); });
    on(A::DekrementSektor, [this] { run(&SectorEditor::DekrementSektor); });
    on(A::GotoSektor, [this] { run(&SectorEditor::GotoSektor); });
    on(A::naechsterSektor, [this] { run(&SectorEditor::naechsterSektor); });
    on(A::vorherigerSektor, [this] { run(&SectorEditor::vorherigerSektor); });
    // The three options share one handler because optionToggled() copies all three check marks
    // into the model, whichever of them changed.
    for (A id : {A::Rueckfrage, A::LinkBytesRO, A::ASCIIEdit}) on(id, [this] { optionToggled(); });
    // The handler is looked up when the command is triggered, so setHelpHandler() may be called
    // after construction; without a handler F1 does nothing.
    on(A::Inhalt, [this] {
        if (help) help();
    });
    // Shows the model's initial options as check marks. Were the handlers connected to toggled
    // instead, the first changed mark would call optionToggled() while EditFeld is still null and
    // the other marks are not yet set.
    action(A::Rueckfrage)->setChecked(editor.options.Rueckfrage);
    action(A::LinkBytesRO)->setChecked(editor.options.LinkBytesRO);
    action(A::ASCIIEdit)->setChecked(editor.options.ASCIIEdit);
    action(A::Symbolleiste)->setChecked(true);
}

// Must follow createMenus(), since menus[2] is null until then. These three actions are not in
// ACTION_SPECS, so they get their shortcuts here and their captions in SpracheEinstellen().
void TEditForm::createHistoryActions() {
    undoAction_ = new QAction(this);
    undoAction_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    redoAction_ = new QAction(this);
    redoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    changesAction_ = new QAction(this);
    // Going through run() redraws the grid and the status line after the step and updates which of
    // undo and redo is still possible.
    connect(undoAction_, &QAction::triggered, this, [this] { run(&SectorEditor::undo); });
    connect(redoAction_, &QAction::triggered, this, [this] { run(&SectorEditor::redo); });
    connect(changesAction_, &QAction::triggered, this, [this] { showChanges(); });
    QMenu* edit = menus[2];
    edit->addSeparator();
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addAction(changesAction_);
}

// Reads the image afresh on each call and leaves the working copy alone. The list is also empty
// when no image is loaded, when SEKFORMAT returns false or when IOSTA is above 0 after reading.
std::vector<int32_t> TEditForm::changedSectors() const {
    const std::string image = disk_.loadedImage();
    if (image.empty()) return {};
    // The image file read again as the main window reads it, and compared sector by sector.
    platform::SilentDialogs silent;
    disk::AtariDisk original(silent, sprache);
    original.KEEPINMEMORY(false);
    const std::filesystem::path path(image);
    // The path is split because the folder goes into PCPFAD while the two calls below take the
    // bare file name: "/disks/game.atr" becomes "/disks" and "game.atr".
    original.PCPFAD = path.parent_path().string();
    original.TMPPFAD(disk_.TEMPPFAD);
    if (!original.SEKFORMAT(path.filename().string())) return {};
    original.LESEPCFILE(path.filename().string());
    if (original.IOSTA > 0) return {};
    return disk::diffDisks(original, disk_).sectors;
}

// Before the working copy is saved as an image: which sectors it changed.
void TEditForm::showChanges() {
    const std::vector<int32_t> changed = changedSectors();
    // The plus signs bind tighter than the conditional, so the line break and the sector ranges
    // belong only to the message for a non-empty list. With sectors 4, 5 and 9 changed, the count
    // passed is "3".
    const std::string text = changed.empty() ? lang::doctorText(sprache, lang::DR_NO_DIFFERENCE)
                                             : lang::doctorText(sprache, lang::DR_DIFFERING_SECTORS,
                                                                std::to_string(changed.size())) +
                                                   "\n" + disk::sectorRanges(changed, 64);
    dialogs_.message(text, platform::Icon::Information, platform::Buttons::Ok);
}

// Needs the actions from createActions() and fills the menus array that createHistoryActions() and
// the menu bar use afterwards.
void TEditForm::createMenus() {
    platform::createMenus(this, menuSpecs(), actions, menus);
}

void TEditForm::createToolbar() {
    Iconleiste = new QToolBar(this);
    Iconleiste->setObjectName("Iconleiste");
    Iconleiste->setMovable(false);
    Iconleiste->setIconSize(QSize(24, 24));
    // The buttons take the same QAction objects as the menu items, so enabling or disabling a
    // command in updateCommands() affects both.
    platform::fillToolbar(Iconleiste, TOOLBAR, ACTION_SPECS, actions);
}

// Called at each activation of the window, before it is filled, so captions follow the texts
// sprache holds at that moment. Menu and hint rows are counted separately: Sektorneulesen uses
// menu row 6 but hint row 2.
void TEditForm::SpracheEinstellen() {
    platform::captionActions(
        ACTION_SPECS, menuSpecs(), actions, menus,
        [this](int row) { return fromUtf8(sprache.tx(lang::E_MENU_ROWS, row)); },
        [this](int row) { return fromUtf8(sprache.tx(lang::E_HINT_ROWS, row)); });
    undoAction_->setText(fromUtf8(lang::doctorText(sprache, lang::DR_UNDO_EDIT)));
    redoAction_->setText(fromUtf8(lang::doctorText(sprache, lang::DR_REDO_EDIT)));
    changesAction_->setText(fromUtf8(lang::doctorText(sprache, lang::DR_SHOW_CHANGES)));
    Statuspanel->setCaptions(sprache);
}

// The one place where the navigation commands are enabled and disabled.
void TEditForm::updateCommands() {
    // Runs after each refresh() and after each typed byte, because an edit can make undo possible
    // without the sector being shown anew.
    for (const auto& [id, command] : NAVIGATION) action(id)->setEnabled(editor.available(command));
    undoAction_->setEnabled(editor.canUndo());
    redoAction_->setEnabled(editor.canRedo());
}

}  // namespace korvel::sector_editor

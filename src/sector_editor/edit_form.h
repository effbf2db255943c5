#pragma once
// TEditForm: the modal sector editor window. It wires the menu, the toolbar, the byte grid and
// the status line to the SectorEditor model; all decisions are the model's.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "platform/opening_dialog.h"
#include "sector_editor/sector_model.h"
#include "selection/handover.h"

class QAction;
class QMenu;
class QToolBar;

namespace korvel::sector_editor {

class ByteGrid;
class StatusPanel;

// The window's commands; each is one QAction shared by its menu item and toolbar button.
enum class EditAction {
    Schliessen,
    Symbolleiste,
    Sektorneulesen,
    Sektorschreiben,
    Wiederherstellen,
    InkrementSektor,
    DekrementSektor,
    GotoSektor,
    naechsterSektor,
    vorherigerSektor,
    Rueckfrage,
    LinkBytesRO,
    ASCIIEdit,
    Inhalt,
};
inline constexpr int EDIT_ACTION_COUNT = 14;

class TEditForm : public platform::OpeningDialog {
    Q_OBJECT
public:
    // Asks for the path of the image to save; nullopt when cancelled.
    using SavePathChooser = std::function<std::optional<QString>(const QString& proposed)>;

    TEditForm(disk::AtariDisk& disk, const selection::Uebergabe& handover,
              platform::Dialogs& dialogs, const lang::Sprache& sprache, QWidget* parent = nullptr);
    ~TEditForm() override;

    // Name of the image selected in the PC list: the window caption (upper case) and the
    // proposed name when saving.
    void setImageName(const std::string& name);
    // What F1 does (the main window's help document).
    void setHelpHandler(std::function<void()> handler) { help = std::move(handler); }
    // Replaces the save dialog (tests answer it from a script).
    void setSavePathChooser(SavePathChooser chooser) { chooseSavePath = std::move(chooser); }

    // Applies the typed text of a cell editor to the sector (called on every change).
    void EditFeldSetEditText(int column, int row, const QString& text);
    // The menu item / toolbar action of a command.
    QAction* action(EditAction id) const { return actions[static_cast<std::size_t>(id)]; }
    SectorEditor& model() { return editor; }
    // Undo and redo of byte edits (Alt+Backspace and Ctrl+Y: Ctrl+Z is Wiederherstellen's), and
    // the list of sectors the working copy changed against the image file, in the edit menu.
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }
    QAction* changesAction() const { return changesAction_; }
    // The sectors that differ between the working copy and the image file it came from.
    std::vector<int32_t> changedSectors() const;
    ByteGrid* grid() const { return EditFeld; }
    QToolBar* toolbar() const { return Iconleiste; }

protected:
    void done(int result) override;

private:
    const selection::Uebergabe& handover;
    const lang::Sprache& sprache;
    SectorEditor editor;
    std::string imageName;
    std::function<void()> help;
    SavePathChooser chooseSavePath;

    QToolBar* Iconleiste = nullptr;
    ByteGrid* EditFeld = nullptr;
    StatusPanel* Statuspanel = nullptr;
    std::array<QAction*, EDIT_ACTION_COUNT> actions{};
    std::array<QMenu*, 5> menus{};
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* changesAction_ = nullptr;
    disk::AtariDisk& disk_;
    platform::Dialogs& dialogs_;

    void createActions();
    void createMenus();
    void createToolbar();
    void createHistoryActions();
    void showChanges();
    void SpracheEinstellen();
    void placeBesideMainWindow() override;
    void FormActivate() override;
    void FormClose();
    void refresh();
    void updateCommands();
    void run(void (SectorEditor::*operation)());
    void SektorschreibenClick();
    void SymbolleisteClick();
    void optionToggled();
    std::optional<QString> askSavePath(const QString& proposed);
};

}  // namespace korvel::sector_editor

#pragma once
// THauptForm, the main window: toolbar, header box, the PC list and the Atari list with the
// sort tabs, footer box with the EOL-code field. The behaviour lives in MainModel; this class
// builds the widgets, hands user actions to the model and shows the model's state.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "app/change_actions.h"
#include "app/disk_changes.h"
#include "app/main_model.h"
#include "app/modal_notify.h"
#include "platform/qt_dialogs.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QToolBar;

namespace korvel::app {

class ListBox;
class CatalogueDialog;
class SectorMapWindow;
class DeletedFilesWindow;

// Item data of a PcList row that lists an image (a line with a size column).
inline constexpr int IMAGE_ROW = Qt::UserRole + 1;

inline constexpr int TOOLBAR_HEIGHT =
    28;  // pixels; hiding the toolbar makes the window lower by this

// Every action of the menu bar; those with a toolbar button share it.
enum class Act : uint8_t {
    Open,
    Quit,
    Toolbar,
    UpDir,
    MainDir,
    Text,
    HexDump,
    Segments,
    Disassembler,
    Basic,
    CharSet,
    CharSetColor,
    Picture,
    FileCopy,
    Directory,
    DiskEdit,
    Palette,
    Settings,
    Help,
    Info,
    Count
};

class THauptForm : public QMainWindow {
    Q_OBJECT
public:
    // Uses the given boxes and desktop dialogs (tests pass scripted ones); nullptr selects the
    // Qt implementations. Runs the start-up routine: start folder = current folder.
    explicit THauptForm(platform::Dialogs* dialogs = nullptr, platform::Desktop* desktop = nullptr);
    ~THauptForm() override;

    Programm& programm() { return *programm_; }
    MainModel& model() { return *model_; }
    // The hooks through which the commands open the other windows.
    WindowHooks& hooks() { return model_->hooks; }
    QAction* action(Act a) const { return actions_[static_cast<std::size_t>(a)]; }
    // The disk-changing commands (see disk_changes.h) and their actions.
    DiskChanges& changes() { return *changes_; }
    QAction* changeAction(ChangeAct a) const { return changeActions_[static_cast<std::size_t>(a)]; }
    // Runs a disk-changing command as one operation of the window.
    void runChange(const std::function<void(DiskChanges&)>& command);
    // Tests answer the file and new-image dialogs themselves.
    void useChangeDialogs(ChangeDialogs& dialogs);
    // Tests see the Atari list's context menu here instead of it being shown.
    void onContextMenu(std::function<void(QMenu&)> shown) { contextMenuShown_ = std::move(shown); }

    // The collection search (menu "Datei"): its action and its dialog, made on first use.
    QAction* catalogueAction() const { return catalogueAction_; }
    CatalogueDialog* catalogueDialog() const { return catalogueDialog_; }
    // Lists the folder of `image`, selects the image and then the file at `atariPath` (entering
    // its subdirectories) through the lists' own clicks; stops where a step finds no row.
    void showCatalogueMatch(const std::string& image, const std::string& atariPath);
    // The sector map of the listed image (beside the sector editor's menu item) and its window,
    // made on first use.
    QAction* sectorMapAction() const { return sectorMapAction_; }
    SectorMapWindow* sectorMapWindow() const { return sectorMapWindow_; }
    // The deleted files of the listed image, and its window.
    QAction* deletedFilesAction() const { return deletedFilesAction_; }
    DeletedFilesWindow* deletedFilesWindow() const { return deletedFilesWindow_; }
    // Tests answer the deleted files window's file dialog (the path to save to; "" cancels).
    std::function<std::string(const std::string& proposed)> chooseDeletedFileTarget;

    // The activation refresh (runs on first showing and whenever the window is active again).
    void FormActivate();

    // The first size (640 x 480 at 20, 20) and the minimum size within `area`, a screen's
    // available area: on a small screen (or a large scale factor) the lists give up their
    // minimum size so that every control stays on the screen.
    void fitTo(const QRect& area);

    // Named controls, for the windows that read them and for tests.
    ListBox* PcList = nullptr;
    ListBox* AtariList = nullptr;
    QTabBar* SortTabSet = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolBar* IconLeiste = nullptr;
    QWidget* ListenPanel = nullptr;
    QLabel* LabelPcDirectory = nullptr;
    QLabel* LabelPcFile = nullptr;
    QLabel* LabelSekLn = nullptr;
    QLabel* LabelAtariFile = nullptr;
    QLabel* LabelFileTyp = nullptr;
    QLabel* StaticFree = nullptr;         // caption of LabelFree
    QLabel* LabelFree = nullptr;          // free sectors of the image listed for changing
    std::array<QLabel*, 8> StaticText{};  // captions H_LAB[1..8]
    QLabel* StatusDisk = nullptr;         // status line: what a disk KORVEL cannot change is

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one model operation between taking the widgets' selection and showing the result.
    void run(const std::function<void()>& operation);
    void takeFromWidgets();
    // showState, then the focus the model asked for.
    void showModel();
    // Lists, labels, texts and command states as the model holds them.
    void showState();
    void showLists();
    void showCommandStates();
    void SPRACHEEINSTELLEN();
    // The file-class field as wide as its longest text in its font.
    void fitFileTypeField();
    void beforeBox();
    void afterModal();

    void buildWidgets();
    QWidget* buildHeader();
    QWidget* buildLists();
    QWidget* buildFooter();
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildChangeCommands();
    void showChangeStates();
    void applyChangeTexts();
    void addChangeActions(QMenu& menu, bool withNewImage);
    void questionDefaultsToNo();
    void AtariListContextMenu(const QPoint& at);
    void connectControls();
    void buildCatalogueCommand();
    void applyCatalogueTexts();
    void MenuItemCatalogueClick();
    void buildDoctorCommands();
    void applyDoctorTexts();
    void MenuItemSectorMapClick();
    void MenuItemDeletedFilesClick();
    void highlightCaption(QLabel* caption, bool focused);
    void MenuItemSymbolleisteClick();
    void MenuItemBeendenClick();
    bool AtariListKeyPress(QKeyEvent* event);
    bool PcListKeyPress(QKeyEvent* event);

    std::unique_ptr<platform::QtDialogs> qtDialogs_;
    std::unique_ptr<platform::QtDesktop> qtDesktop_;
    std::unique_ptr<NotifyingDialogs> dialogs_;
    std::unique_ptr<NotifyingDesktop> desktop_;
    std::unique_ptr<Programm> programm_;
    std::unique_ptr<MainModel> model_;
    std::array<QAction*, static_cast<std::size_t>(Act::Count)> actions_{};
    std::array<QMenu*, 5> menus_{};
    std::unique_ptr<ChangeDialogs> changeDialogs_;
    std::unique_ptr<DiskChanges> changes_;
    std::array<QAction*, static_cast<std::size_t>(ChangeAct::Count)> changeActions_{};
    QMenu* diskMenu_ = nullptr;
    QAction* catalogueAction_ = nullptr;
    CatalogueDialog* catalogueDialog_ = nullptr;
    QAction* sectorMapAction_ = nullptr;
    SectorMapWindow* sectorMapWindow_ = nullptr;
    QAction* deletedFilesAction_ = nullptr;
    DeletedFilesWindow* deletedFilesWindow_ = nullptr;
    QObject* dragDrop_ = nullptr;  // filters the Atari list's drags and drops
    std::function<void(QMenu&)> contextMenuShown_;
    uint32_t shownPcRevision_ = UINT32_MAX;
    uint32_t shownAtariRevision_ = UINT32_MAX;
    uint32_t shownLanguage_ = 0;
    bool shownOnce_ = false;
    bool inOperation_ = false;
    bool closing_ = false;
};

}  // namespace korvel::app

#pragma once
// TBildForm: the modal picture window. It owns the bitmap the decoders and character-set views
// draw on (320x192 for a picture, 128x64 for a font), shows it stretched with four status
// fields, and offers invert, palette, save, print, copy, the toolbar toggle and help. Every
// activation starts afresh: 800x600, a new bitmap, toolbar shown.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "disk/atari_disk.h"
#include "graphics/palette.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "platform/opening_dialog.h"
#include "selection/handover.h"

class QAction;
class QMenu;
class QPrinter;
class QToolBar;

namespace korvel::graphics {

class PictureCanvas;
class PictureStatusPanel;
class TFarbForm;

// The window's commands; each is one QAction shared by its menu item and toolbar button.
enum class BildAction {
    Drucken,
    Speichern,
    Schliessen,
    Symbolleiste,
    Palette1,
    Invers,
    Kopieren,
    Inhalt
};
inline constexpr int BILD_ACTION_COUNT = 8;

class TBildForm : public platform::OpeningDialog {
    Q_OBJECT
public:
    // Asks for the file to save to, starting in `folder` with the proposed `name`; nullopt when
    // cancelled.
    using SavePathChooser =
        std::function<std::optional<QString>(const QString& folder, const QString& name)>;
    // Lets the user set up `printer`; true when printing was confirmed.
    using PrinterChooser = std::function<bool(QPrinter& printer)>;

    // Reads APUFFER and ALISTE of `disk` and MODE, TYP, I_AKT, I_MAX of `handover`; sets
    // F_ABBR := false on activation. `farbForm` is the shared colour dialog.
    TBildForm(const disk::AtariDisk& disk, selection::Uebergabe& handover, Palette& palette,
              const lang::Sprache& sprache, platform::Dialogs& dialogs, TFarbForm& farbForm,
              QWidget* mainWindow = nullptr);
    ~TBildForm() override;

    // What F1 and the help menu do (the main window's help document).
    void setHelpHandler(std::function<void()> handler) { help = std::move(handler); }
    // Replace the save and print dialogs (tests answer them from a script).
    void setSavePathChooser(SavePathChooser chooser) { chooseSavePath = std::move(chooser); }
    void setPrinterChooser(PrinterChooser chooser) { choosePrinter = std::move(chooser); }

    // The menu item / toolbar action of a command.
    QAction* action(BildAction id) const { return actions[static_cast<std::size_t>(id)]; }
    // The shown bitmap at its own size.
    const QImage& picture() const;
    PictureStatusPanel* statusPanel() const { return StatusPanel; }
    QToolBar* toolbar() const { return Iconleiste; }
    QMenu* menu(int index) const;

    // Repaints the bitmap from the file buffer (no effect while F_ABBR is set).
    void FORMPAINT();

public slots:
    // Leaving the program for another one and coming back runs the activation again.
    void applicationStateChanged(Qt::ApplicationState state);

protected:
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const disk::AtariDisk& disk;
    selection::Uebergabe& handover;
    Palette& palette;
    const lang::Sprache& sprache;
    platform::Dialogs& dialogs;
    TFarbForm& farbForm;
    QWidget* mainWindow;
    std::function<void()> help;
    SavePathChooser chooseSavePath;
    PrinterChooser choosePrinter;
    bool leftApplication = false;

    QToolBar* Iconleiste = nullptr;
    PictureCanvas* Bild = nullptr;
    PictureStatusPanel* StatusPanel = nullptr;
    std::array<QAction*, BILD_ACTION_COUNT> actions{};
    std::array<QMenu*, 4> menus{};

    void createActions();
    void createMenus();
    void createToolbar();
    void placeBesideMainWindow() override;
    void FormActivate() override;
    void SpracheEinstellen();
    std::string atariName() const;

    // Commands (picture_window_actions.cpp).
    void DruckenClick();
    void SpeichernClick();
    void SymbolleisteClick();
    void Palette1Click();
    void InversClick();
    void KopierenClick();
    void InhaltClick();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    std::optional<QString> askSavePath(const QString& folder, const QString& name);
    bool askPrinter(QPrinter& printer);
};

}  // namespace korvel::graphics

#pragma once
// TTextForm: the modal text window. It shows the selected Atari file as text, hex dump,
// segment list, disassembly or BASIC listing, or the directory report of the image, and lets
// the user print, save, search and (once editing is allowed) edit the shown text. The window
// wires its controls to the generators and to the search, layout and saving code of this
// folder; the text is built in a buffer and handed to the text control in one piece.
#include <QDialog>
#include <QFont>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "disk/atari_disk.h"
#include "platform/opening_dialog.h"
#include "selection/handover.h"
#include "viewers/generator_context.h"
#include "viewers/text_search.h"
#include "viewers/text_window_logic.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QToolBar;

namespace korvel::viewers {

class TFindForm;
class UpDownControl;

// The window's commands; each is one QAction shared by its menu item and toolbar button.
enum class TextAction {
    Drucken,
    Speichern,
    Drucker,
    Schliessen,
    Symbolleiste,
    Suchen,
    Weiter,
    Schriftart,
    Kopieren,
    Einfuegen,
    Ausschneiden,
    Loeschen,
    Edit,
    Titel,
    Startadr,
    Inhalt,
};
inline constexpr int TEXT_ACTION_COUNT = 16;

class TTextForm : public platform::OpeningDialog {
    Q_OBJECT
public:
    // Asks for the file to save: initial folder and proposed name; nullopt when cancelled.
    using SavePathChooser =
        std::function<std::optional<QString>(const QString& folder, const QString& name)>;
    // Shows the print dialog for `printer`; false when cancelled.
    using PrinterChooser = std::function<bool(QPrinter& printer)>;
    // Shows the font dialog preset with `current`; nullopt when cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont& current)>;
    // Shows the find dialog and returns its remembered text (SUCHTXT) afterwards.
    using SearchTextAsker = std::function<std::string()>;

    TTextForm(disk::AtariDisk& disk, selection::Uebergabe& handover, QWidget* parent = nullptr);
    ~TTextForm() override;

    // The main window's selection, set before every opening: the AtariList row (ALISTE index)
    // for TYP 0..4 and the image name of the PcList for the directory report.
    void setSelection(int32_t atariRow, const std::string& imageName);
    // What F1 does (the main window's help document).
    void setHelpHandler(std::function<void()> handler) { help = std::move(handler); }
    // Replace the standard dialogs (tests answer them from a script).
    void setSavePathChooser(SavePathChooser chooser) { chooseSavePath = std::move(chooser); }
    void setPrinterChooser(PrinterChooser chooser) { choosePrinter = std::move(chooser); }
    void setFontChooser(FontChooser chooser) { chooseFont = std::move(chooser); }
    void setSearchTextAsker(SearchTextAsker asker) { askSearchText = std::move(asker); }
    // Lines the text area takes before an append fails (PUFFERVOLL).
    void setLineCapacity(std::size_t maxLines) { lineCapacity = maxLines; }

    // The menu item / toolbar action of a command.
    QAction* action(TextAction id) const { return actions[static_cast<std::size_t>(id)]; }
    // The text area's context menu: the window's own clipboard commands, enabled as in the
    // menu (the caller owns it).
    QMenu* contextMenu();
    // The controls and the state behind them, as the commands leave them (for tests).
    QPlainTextEdit* textArea() const { return TextFeld; }
    QToolBar* toolbar() const { return IconLeiste; }
    UpDownControl* segmentUpDown() const { return SegmentUpDown; }
    QLabel* segmentLabel() const { return SegmentLabel; }
    TFindForm* findForm() const { return FindForm; }
    SearchState& search() { return searchState; }
    GenContext& context() { return ctx; }

protected:
    // The copy keys of the text area go through the Kopieren command and its enabled state.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GenContext ctx;
    SearchState searchState;
    int32_t atariRow = -1;
    std::string imageName;
    std::size_t lineCapacity = TEXT_AREA_MAX_LINES;
    std::unique_ptr<QPrinter> printer;  // kept, so the print dialog keeps its last settings
    std::function<void()> help;
    SavePathChooser chooseSavePath;
    PrinterChooser choosePrinter;
    FontChooser chooseFont;
    SearchTextAsker askSearchText;

    QPlainTextEdit* TextFeld = nullptr;
    QToolBar* IconLeiste = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* SegmentLabel = nullptr;
    UpDownControl* SegmentUpDown = nullptr;
    TFindForm* FindForm = nullptr;
    std::array<QAction*, TEXT_ACTION_COUNT> actions{};
    std::array<QMenu*, 5> menus{};
    // Toolbar items of the gap before AdressButton and of the widgets after it (a widget in a
    // toolbar is shown and hidden through its item).
    QAction* segmentGap = nullptr;
    QAction* staticTextItem = nullptr;
    QAction* bevelItem = nullptr;
    QAction* upDownItem = nullptr;

    // text_window_actions.cpp
    void createActions();
    void createMenus();
    void createToolbar();
    void createSegmentControls();
    void SpracheEinstellen();
    void COPYFREIGABE();

    // text_window.cpp
    void placeBesideMainWindow() override;
    void FormActivate() override;
    void showText(std::string&& text);
    void showSegmentControls();
    void TEXTPOS0();
    void SegmentUpDownClick(int position);
    void StartadrClick();
    void SymbolleisteClick();
    void EditClick();
    void SchriftartClick();

    // text_window_commands.cpp
    void DruckenClick();
    void SpeichernClick();
    void SuchenClick();
    void Suchen2();
    void KopierenClick();
    void AusschneidenClick();
    void EinfuegenClick();
    void LoeschenClick();
    QString plainText() const;
    std::optional<QString> askSavePath(const QString& folder, const QString& name);
    bool askPrinter();
};

}  // namespace korvel::viewers

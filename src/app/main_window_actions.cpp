// Menus, toolbar and their actions: one QAction per command, shared by the menu item and the
// toolbar button, with its caption, hint, shortcut, pictures and enabled state.
#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/qt_translation.h"

namespace korvel::app {

namespace {

using Handler = void (*)(MainModel&);

// One row drives a command through its whole life: buildActions takes the key, picture and
// handler, SPRACHEEINSTELLEN the two text rows, and showCommandStates the state. The row does not
// place the command; buildMenus and buildToolbar list where it appears.
struct ActionDef {
    Act act;
    int menuRow;  // H_MENU row of the caption
    int hintRow;  // H_HINT row of the toolbar hint, 0 for none
    QKeySequence key;
    const char* icon;              // picture name in the resources, nullptr for none
    std::optional<Command> state;  // the command state it follows; none: always enabled
    Handler handler;               // nullptr: handled by the window itself
};

// Rows may stand in any order, since users of the table go by act and not by position. A surplus
// row fails to compile, but a forgotten one does not: the tail of the array is value-initialised,
// so its act would have the value 0 and share that slot in actions_.
const std::array<ActionDef, static_cast<std::size_t>(Act::Count)>& actionDefs() {
    static const std::array<ActionDef, static_cast<std::size_t>(Act::Count)> defs = {{
        {Act::Open, 2, 2, QKeySequence(Qt::CTRL | Qt::Key_V), "open", std::nullopt,
         [](MainModel& m) { m.MenuItemOpenClick(); }},
        {Act::Quit, 3, 1, QKeySequence(Qt::CTRL | Qt::Key_Q), "exit", std::nullopt, nullptr},
        {Act::Toolbar, 5, 0, QKeySequence(), nullptr, std::nullopt, nullptr},
        {Act::UpDir, 6, 14, QKeySequence(Qt::Key_Backspace), "dir_up", Command::UpDir,
         [](MainModel& m) { m.MenuItemUpDirClick(); }},
        {Act::MainDir, 7, 15, QKeySequence(), "dir_root", Command::MainDir,
         [](MainModel& m) { m.MenuItemMainDirClick(); }},
        {Act::Text, 9, 6, QKeySequence(Qt::CTRL | Qt::Key_T), "text", Command::Text,
         [](MainModel& m) { m.showTextView(0); }},
        {Act::HexDump, 10, 8, QKeySequence(Qt::CTRL | Qt::Key_H), "hexdump", Command::HexDump,
         [](MainModel& m) { m.showTextView(1); }},
        {Act::Segments, 11, 7, QKeySequence(Qt::CTRL | Qt::Key_G), "segments", Command::Segments,
         [](MainModel& m) { m.showTextView(2); }},
        {Act::Disassembler, 12, 9, QKeySequence(Qt::CTRL | Qt::Key_D), "disassembler",
         Command::Disassembler, [](MainModel& m) { m.showTextView(3); }},
        {Act::Basic, 13, 10, QKeySequence(Qt::CTRL | Qt::Key_L), "basic", Command::Basic,
         [](MainModel& m) { m.showTextView(4); }},
        {Act::CharSet, 14, 11, QKeySequence(Qt::CTRL | Qt::Key_Z), "charset", Command::CharSet,
         [](MainModel& m) { m.MenuItemZeichensatzClick(); }},
        {Act::CharSetColor, 15, 12, QKeySequence(Qt::CTRL | Qt::Key_C), "charset_color",
         Command::CharSetColor, [](MainModel& m) { m.MenuItemZeichensatzColorClick(); }},
        {Act::Picture, 16, 13, QKeySequence(Qt::CTRL | Qt::Key_B), "picture", Command::Picture,
         [](MainModel& m) { m.MenuItemBildClick(); }},
        {Act::FileCopy, 17, 5, QKeySequence(Qt::CTRL | Qt::Key_S), "copy", Command::Copy,
         [](MainModel& m) { m.MenuItemFileCopyClick(); }},
        {Act::Directory, 18, 4, QKeySequence(Qt::CTRL | Qt::Key_I), "directory",
         Command::DirectoryReport, [](MainModel& m) { m.showTextView(5); }},
        {Act::DiskEdit, 19, 3, QKeySequence(Qt::CTRL | Qt::Key_E), "sector_editor",
         Command::SectorEditor, [](MainModel& m) { m.MenuItemDiskEditClick(); }},
        {Act::Palette, 21, 0, QKeySequence(), nullptr, std::nullopt,
         [](MainModel& m) { m.MenuItemPaletteClick(); }},
        {Act::Settings, 22, 0, QKeySequence(), nullptr, std::nullopt,
         [](MainModel& m) { m.MenuItemVoreinstellungClick(); }},
        {Act::Help, 24, 0, QKeySequence(Qt::Key_F1), nullptr, std::nullopt,
         [](MainModel& m) { m.MenuItemHelpClick(); }},
        {Act::Info, 25, 0, QKeySequence(), nullptr, std::nullopt,
         [](MainModel& m) { m.MenuItemInfoClick(); }},
    }};
    return defs;
}

// Enabled picture, and for buttons that can be disabled a picture of their own for that state.
QIcon actionIcon(const char* name, bool twoStates) {
    QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    // Example: "text" follows a command state, so it also needs text_off.svg, while "open" is
    // always enabled and has only open.svg.
    if (twoStates)
        icon.addFile(QStringLiteral(":/icons/%1_off.svg").arg(QLatin1String(name)), QSize(),
                     QIcon::Disabled);
    return icon;
}

// Menu title rows of H_MENU: Datei, Ansicht, Bearbeiten, Optionen, Hilfe.
constexpr std::array<int, 5> MENU_ROWS = {1, 4, 8, 20, 23};
// H_STA rows 1-9: the file classes the footer's file-class field shows.
constexpr int FILE_TYPE_ROWS = 9;

}  // namespace

// Fills actions_, so it has to run before the menus and the toolbar are built and before texts or
// enabled states are applied. The actions have no caption until SPRACHEEINSTELLEN runs.
void THauptForm::buildActions() {
    for (const ActionDef& def : actionDefs()) {
        auto* action = new QAction(this);
        action->setShortcut(def.key);
        action->setShortcutContext(Qt::WindowShortcut);
        if (def.icon != nullptr) action->setIcon(actionIcon(def.icon, def.state.has_value()));
        if (def.handler != nullptr) {
            // The function pointer is captured by value, while model_ is read when the action
            // fires, not when it is connected.
            const Handler handler = def.handler;
            connect(action, &QAction::triggered, this,
                    [this, handler] { run([this, handler] { handler(*model_); }); });
        }
        actions_[static_cast<std::size_t>(def.act)] = action;
    }
    action(Act::Toolbar)->setCheckable(true);
    // The check mark is set before the connection below. setChecked emits toggled but not
    // triggered, so it would not run the click handler in any case; on a real click Qt flips the
    // mark first and then emits triggered.
    action(Act::Toolbar)->setChecked(true);
    connect(action(Act::Toolbar), &QAction::triggered, this,
            [this] { MenuItemSymbolleisteClick(); });
    connect(action(Act::Quit), &QAction::triggered, this, [this] { MenuItemBeendenClick(); });
}

// The position in menus_ matters beyond this method: it pairs each menu with its title row in
// MENU_ROWS, buildCatalogueCommand extends menus_[0], and buildChangeCommands inserts its own menu
// before menus_[3].
void THauptForm::buildMenus() {
    const std::array<std::vector<Act>, 5> items = {{
        {Act::Open, Act::Quit},
        {Act::Toolbar, Act::Count, Act::UpDir, Act::MainDir},
        {Act::Text, Act::HexDump, Act::Segments, Act::Disassembler, Act::Basic, Act::CharSet,
         Act::CharSetColor, Act::Picture, Act::Count, Act::FileCopy, Act::Count, Act::Directory,
         Act::DiskEdit},
        {Act::Palette, Act::Count, Act::Settings},
        {Act::Help, Act::Info},
    }};
    for (std::size_t m = 0; m < items.size(); ++m) {
        menus_[m] = menuBar()->addMenu(QString());
        for (Act a : items[m]) {
            // Act::Count names no command, so the lists above use it to mark a separator.
            if (a == Act::Count)
                menus_[m]->addSeparator();
            else
                menus_[m]->addAction(action(a));
        }
    }
}

void THauptForm::buildToolbar() {
    IconLeiste = new QToolBar(this);
    IconLeiste->setObjectName(QStringLiteral("IconLeiste"));
    IconLeiste->setMovable(false);
    IconLeiste->setFloatable(false);
    // Qt's own show/hide entry is disabled, so it cannot change the visibility behind the check
    // mark of Act::Toolbar.
    IconLeiste->toggleViewAction()->setEnabled(false);
    IconLeiste->setFixedHeight(TOOLBAR_HEIGHT);
    IconLeiste->setIconSize(QSize(20, 20));
    // Unlike NoContextMenu, this policy does not pass the right-click on to the main window, which
    // would offer its toolbar menu.
    IconLeiste->setContextMenuPolicy(Qt::PreventContextMenu);
    for (Act a : {Act::Quit, Act::Open, Act::DiskEdit, Act::Directory, Act::FileCopy, Act::Text,
                  Act::Segments, Act::HexDump, Act::Disassembler, Act::Basic, Act::CharSet,
                  Act::CharSetColor, Act::Picture})
        IconLeiste->addAction(action(a));
    // The expanding empty widget pushes the two directory buttons to the right edge. It must stay
    // directly before UpDir: buildChangeCommands finds it as the action one place ahead, here
    // index 13 with UpDir at 14.
    auto* gap = new QWidget(IconLeiste);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    IconLeiste->addWidget(gap);
    IconLeiste->addAction(action(Act::UpDir));
    IconLeiste->addAction(action(Act::MainDir));
    addToolBar(Qt::TopToolBarArea, IconLeiste);
}

// Actions without a state are skipped and stay enabled. Disabling an action also silences its
// shortcut, so menu item, button and key agree.
void THauptForm::showCommandStates() {
    for (const ActionDef& def : actionDefs())
        if (def.state) action(def.act)->setEnabled(programm_->commands.enabled(*def.state));
    showChangeStates();
}

// Can be repeated for each change of language. The catalogue action and the disk menu must exist
// by then, because the methods called at the end use them without a null check.
void THauptForm::SPRACHEEINSTELLEN() {
    const lang::Sprache& s = programm_->sprache;
    for (std::size_t m = 0; m < menus_.size(); ++m)
        menus_[m]->setTitle(platform::toQt(s.tx(lang::H_MENU_ROWS, MENU_ROWS[m])));
    for (const ActionDef& def : actionDefs()) {
        QAction* a = action(def.act);
        a->setText(platform::toQt(s.tx(lang::H_MENU_ROWS, def.menuRow)));
        // The fallback reads the caption just set, so setText has to come first or the hint would
        // stay in the previous language.
        a->setToolTip(def.hintRow > 0 ? platform::toQt(s.tx(lang::H_HINT_ROWS, def.hintRow))
                                      : a->text());
    }
    // Text rows count from 1, so StaticText[0] takes row 1; the H_TAB entries below count from 0.
    for (std::size_t i = 0; i < StaticText.size(); ++i)
        StaticText[i]->setText(platform::toQt(s.tx(lang::H_LAB_ROWS, static_cast<int>(i) + 1)));
    const auto& tabs = s.H_TAB();
    for (int i = 0; i < 3; ++i)
        SortTabSet->setTabText(i, platform::toQt(tabs[static_cast<std::size_t>(i)]));
    // Row 16 follows the toolbar hints, which take up rows 1 to 15 in the action table.
    SortTabSet->setToolTip(platform::toQt(s.tx(lang::H_HINT_ROWS, 16)));
    followLanguageInQtTexts(s.SPX);
    applyChangeTexts();
    applyCatalogueTexts();
    fitFileTypeField();
    applyDoctorTexts();
}

// Runs again after a change of language or font, as both alter the text widths.
void THauptForm::fitFileTypeField() {
    // As wide as the longest file class of the language in the field's own (bold) font, with
    // the room its frame and margins take.
    const QFontMetrics metrics(LabelFileTyp->font());
    int widest = 0;
    for (int row = 1; row <= FILE_TYPE_ROWS; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(platform::toQt(
                                      programm_->sprache.tx(lang::H_STA_ROWS, row))));
    // Width minus contents width is the frame on both sides, whatever the current width, so
    // repeated calls do not make the field grow. With width 120, contents 116 and margin 3 the
    // room is 4 + 2 * 5 = 14.
    const int room = LabelFileTyp->width() - LabelFileTyp->contentsRect().width() +
                     2 * (LabelFileTyp->margin() + 2);
    // Sets a minimum only: a layout may still give more, and a language with shorter words lowers
    // it again.
    LabelFileTyp->setMinimumWidth(widest + room + metrics.averageCharWidth());
}

// The null check covers a font change that arrives before the label has been created.
void THauptForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange && LabelFileTyp != nullptr) fitFileTypeField();
}

}  // namespace korvel::app

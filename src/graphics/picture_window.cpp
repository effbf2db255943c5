/*
 * Shows the loaded Atari file as a picture or character set in a window with menus, toolbar,
 * stretched image and status fields. The constructor builds the widgets once; FormActivate() then
 * takes position, texts, title and bitmap size from the current state and paints. For a paint,
 * FORMPAINT() lets the drawing code chosen by MODE and TYP work on the canvas's bitmap and hands
 * the resulting texts to the status panel. The file buffer and the hand-over values must be set
 * before activation. Coming back from another program repeats the activation, which event() and
 * applicationStateChanged() arrange through the shared flag leftApplication.
 */
#include "graphics/picture_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>

#include "common/strings.h"
#include "graphics/image_surface.h"
#include "graphics/picture_canvas.h"
#include "graphics/picture_status.h"
#include "graphics/picture_view.h"
#include "lang/text_tables.h"

// Resources of a static library are registered explicitly, outside any namespace.
static void initPictureWindowIcons() {
    Q_INIT_RESOURCE(picture_window_icons);
}

namespace korvel::graphics {

namespace {

constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
constexpr int TOOLBAR_HEIGHT = 32;
const QPoint OFFSET_FROM_MAIN_WINDOW(50, 20);

// QKeySequence is not a compile-time type, which is why the table built from this struct is const
// and not constexpr.
struct ActionDesign {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    const char* icon;  // toolbar picture, "" for menu-only commands
};

// Design captions; the language texts replace them on every activation.
const std::array<ActionDesign, BILD_ACTION_COUNT> ACTIONS = {{
    {"Drucken", "&Drucken ...", QKeySequence(Qt::CTRL | Qt::Key_P), "print"},
    {"Speichern", "Bild &speichern ...", QKeySequence(Qt::CTRL | Qt::Key_S), "save"},
    {"Schliessen", "Schli&essen", QKeySequence(Qt::CTRL | Qt::Key_Q), "exit"},
    {"Symbolleiste", "&Symbolleiste", QKeySequence(), ""},
    {"Palette1", "&Palette", QKeySequence(), "palette"},
    {"Invers", "&Invers", QKeySequence(), "invert"},
    {"Kopieren", "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
    {"Inhalt", "&Inhalt", QKeySequence(Qt::Key_F1), ""},
}};

// B_MENU rows of the menus and of the commands, B_HINT rows of the toolbar buttons (0: none).
constexpr std::array<int, 4> MENU_ROWS = {1, 5, 7, 11};  // Datei, Ansicht, Bearbeiten, Hilfe
// Same order as ACTIONS, because SpracheEinstellen() uses one index for the command, its menu row
// and its hint row. Drucken, at index 0, takes row 2 from both tables.
constexpr std::array<int, BILD_ACTION_COUNT> ACTION_ROWS = {2, 3, 4, 6, 8, 9, 10, 12};
// The two zeros belong to Symbolleiste and Inhalt, the commands that have no toolbar button.
constexpr std::array<int, BILD_ACTION_COUNT> HINT_ROWS = {2, 3, 1, 0, 5, 4, 6, 0};

// Toolbar order: exit, print, save, invert, palette, copy.
constexpr std::array<BildAction, 6> TOOLBAR = {BildAction::Schliessen, BildAction::Drucken,
                                               BildAction::Speichern,  BildAction::Invers,
                                               BildAction::Palette1,   BildAction::Kopieren};

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Disk, hand-over values, palette, language, dialogs and colour form are passed in by reference
// and belong to the caller.
TBildForm::TBildForm(const disk::AtariDisk& disk, selection::Uebergabe& handover, Palette& palette,
                     const lang::Sprache& sprache, platform::Dialogs& dialogs, TFarbForm& farbForm,
                     QWidget* mainWindow)
    : OpeningDialog(mainWindow),
      disk(disk),
      handover(handover),
      palette(palette),
      sprache(sprache),
      dialogs(dialogs),
      farbForm(farbForm),
      mainWindow(mainWindow) {
    // The icons must be registered before createActions() refers to them by their resource paths.
    initPictureWindowIcons();
    setObjectName("BildForm");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Comes before createMenus() and createToolbar(), which both put these actions into place.
    createActions();
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    createMenus();
    for (QMenu* m : menus) menuBar->addMenu(m);
    createToolbar();
    layout->addWidget(Iconleiste);
    Bild = new PictureCanvas(this);
    Bild->setObjectName("Bild");
    layout->addWidget(Bild, 1);
    StatusPanel = new PictureStatusPanel(this);
    layout->addWidget(StatusPanel);
    // Naming this window as receiver lets Qt drop the connection when the window is destroyed.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &TBildForm::applicationStateChanged);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

TBildForm::~TBildForm() = default;

void TBildForm::createActions() {
    for (std::size_t i = 0; i < ACTIONS.size(); ++i) {
        const ActionDesign& d = ACTIONS[i];
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(d.name);
        a->setShortcut(d.shortcut);
        // An empty icon name starts with the zero byte, so menu-only commands are skipped here.
        if (*d.icon) a->setIcon(QIcon(QString(":/picture_window/icons/%1.svg").arg(d.icon)));
        actions[i] = a;
    }
    // Needed for the tick that FormActivate() sets, since only a checkable action can be checked.
    action(BildAction::Symbolleiste)->setCheckable(true);
    // Stays off until FormActivate() knows TYP.
    action(BildAction::Palette1)->setEnabled(false);
    connect(action(BildAction::Drucken), &QAction::triggered, this, &TBildForm::DruckenClick);
    connect(action(BildAction::Speichern), &QAction::triggered, this, &TBildForm::SpeichernClick);
    connect(action(BildAction::Schliessen), &QAction::triggered, this, &QDialog::close);
    // Connected to triggered, not toggled: setChecked() in FormActivate() emits only toggled, so
    // it does not run SymbolleisteClick().
    connect(action(BildAction::Symbolleiste), &QAction::triggered, this,
            &TBildForm::SymbolleisteClick);
    connect(action(BildAction::Palette1), &QAction::triggered, this, &TBildForm::Palette1Click);
    connect(action(BildAction::Invers), &QAction::triggered, this, &TBildForm::InversClick);
    connect(action(BildAction::Kopieren), &QAction::triggered, this, &TBildForm::KopierenClick);
    connect(action(BildAction::Inhalt), &QAction::triggered, this, &TBildForm::InhaltClick);
}

void TBildForm::createMenus() {
    const std::array<const char*, 4> names = {"Datei", "Ansicht", "Bearbeiten", "Hilfe"};
    const std::array<const char*, 4> captions = {"&Datei", "&Ansicht", "&Bearbeiten", "&Hilfe"};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        menus[i] = new QMenu(QString::fromUtf8(captions[i]), this);
        menus[i]->setObjectName(names[i]);
    }
    menus[0]->addActions({action(BildAction::Drucken), action(BildAction::Speichern)});
    menus[0]->addSeparator();
    menus[0]->addAction(action(BildAction::Schliessen));
    menus[1]->addAction(action(BildAction::Symbolleiste));
    menus[2]->addActions(
        {action(BildAction::Palette1), action(BildAction::Invers), action(BildAction::Kopieren)});
    menus[3]->addAction(action(BildAction::Inhalt));
}

void TBildForm::createToolbar() {
    Iconleiste = new QToolBar(this);
    Iconleiste->setObjectName("Iconleiste");
    Iconleiste->setFixedHeight(TOOLBAR_HEIGHT);
    Iconleiste->setIconSize(QSize(24, 24));
    // These are the same action objects as in the menus, so a new text or a disabled state shows
    // in both places.
    for (BildAction id : TOOLBAR) Iconleiste->addAction(action(id));
}

QMenu* TBildForm::menu(int index) const {
    return index >= 0 && index < static_cast<int>(menus.size())
               ? menus[static_cast<std::size_t>(index)]
               : nullptr;
}

const QImage& TBildForm::picture() const {
    return Bild->image();
}

void TBildForm::placeBesideMainWindow() {
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (mainWindow) move(mainWindow->pos() + OFFSET_FROM_MAIN_WINDOW);
}

// A flag kept across hiding would make a later activation repeat FormActivate() for an absence
// that belongs to an earlier showing.
void TBildForm::hideEvent(QHideEvent* event) {
    leftApplication = false;
    QDialog::hideEvent(event);
}

// Covers the return in which the application becomes active before this window does.
// applicationStateChanged() handles the other order, and whichever runs first clears the flag, so
// one return gives one activation.
bool TBildForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && leftApplication) {
        // Cleared before the call: a message shown during the paint takes the focus and gives it
        // back, and that second WindowActivate must find the flag down.
        leftApplication = false;
        FormActivate();
    }
    return QDialog::event(event);
}

void TBildForm::applicationStateChanged(Qt::ApplicationState state) {
    // A hidden window must not note an absence, or it would activate without being shown.
    if (!isVisible()) return;
    // Only a return from another program counts: the message boxes and dialogs this window
    // opens itself must not re-run the activation, or a picture whose paint shows a message
    // would show it again for ever.
    if (state != Qt::ApplicationActive) {
        // Only noted here; the activation waits until the user is back. If another window of this
        // program is then the active one, the flag stays set for event() to pick up.
        leftApplication = true;
    } else if (leftApplication && isActiveWindow()) {
        leftApplication = false;
        FormActivate();
    }
}

// Each call starts from a new bitmap, so whatever was drawn on the old one is lost, and the window
// returns to its standard size.
void TBildForm::FormActivate() {
    placeBesideMainWindow();
    SpracheEinstellen();
    setWindowTitle(QString::fromLatin1(common::upperAscii(common::ENTFLEER(atariName()))));
    const ViewSize size = viewSize(handover.MODE);
    // Must precede FORMPAINT(), which draws on the canvas's bitmap: 128x64 for MODE 0, otherwise
    // 320x192.
    Bild->setImage(newBitmap(size.width, size.height));
    // FORMPAINT() returns at once while this flag is set, so it is cleared first.
    handover.F_ABBR = false;
    FORMPAINT();
    action(BildAction::Symbolleiste)->setChecked(true);
    Iconleiste->show();
    // TYP 0 is monochrome in both modes and uses the fixed pair SW, so changing PALETTE would have
    // no effect there.
    action(BildAction::Palette1)->setEnabled(handover.TYP > 0);
}

void TBildForm::SpracheEinstellen() {
    for (std::size_t i = 0; i < menus.size(); ++i)
        menus[i]->setTitle(toQString(sprache.tx(lang::B_MENU_ROWS, MENU_ROWS[i])));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        actions[i]->setText(toQString(sprache.tx(lang::B_MENU_ROWS, ACTION_ROWS[i])));
        // A row of 0 marks a command without a hint and must not be looked up.
        if (HINT_ROWS[i] > 0)
            actions[i]->setToolTip(toQString(sprache.tx(lang::B_HINT_ROWS, HINT_ROWS[i])));
    }
}

// An I_AKT outside the directory table gives an empty name instead of an access past the array.
std::string TBildForm::atariName() const {
    const int32_t row = handover.I_AKT;
    if (row < 0 || row >= disk::ALISTE_ROWS) return {};
    return disk.ALISTE[static_cast<std::size_t>(row)].NAME;
}

void TBildForm::FORMPAINT() {
    if (handover.F_ABBR) return;
    // Fresh texts each paint: a Koala file the decoder refuses leaves the fields empty rather
    // than showing the previous picture's values.
    StatusTexts status;
    ImageSurface surface(Bild->image());
    PictureTarget target{surface, palette, sprache, dialogs, status};
    // The qualifier is needed because the member function of the same name hides the free one.
    graphics::FORMPAINT(handover.MODE, handover.TYP, std::span<const uint8_t>(disk.APUFFER),
                        handover.I_MAX, target);
    StatusPanel->showTexts(status);
    // The drawing went to the bitmap behind the canvas's back, so the repaint has to be requested
    // here.
    Bild->update();
}

}  // namespace korvel::graphics

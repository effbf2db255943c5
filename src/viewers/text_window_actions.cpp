// The commands of the text window: one table gives each command its menu caption, toolbar
// hint, shortcut, icon and handler; menus and toolbar are built from it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <optional>
#include <string_view>

#include "lang/text_tables.h"
#include "platform/action_table.h"
#include "viewers/text_window.h"
#include "viewers/up_down_control.h"

namespace korvel::viewers {

namespace {

using ActionSpec = platform::ActionSpec<TextAction>;
using MenuSpec = platform::MenuSpec<TextAction>;

// Captions are T_MENU rows, hints T_HINT rows; icons live in :/text_window/icons.
constexpr std::array<ActionSpec, TEXT_ACTION_COUNT> ACTION_SPECS = {{
    {TextAction::Drucken, "Drucken", 2, 2, "DruckButton", "print", "Ctrl+P", false},
    {TextAction::Speichern, "Speichern", 3, 3, "SaveButton", "save", "Ctrl+S", false},
    {TextAction::Drucker, "Drucker", 4, 0, nullptr, nullptr, "", false},
    {TextAction::Schliessen, "Schliessen", 5, 1, "ExitButton", "exit", "Ctrl+Q", false},
    {TextAction::Symbolleiste, "Symbolleiste", 7, 0, nullptr, nullptr, "", true},
    {TextAction::Suchen, "Suchen", 9, 5, "FindButton1", "find", "Ctrl+F", false},
    {TextAction::Weiter, "Weiter", 10, 6, "FindButton2", "find_next", "F3", false},
    {TextAction::Schriftart, "Schriftart", 11, 4, "FontButton", "font", "F4", false},
    {TextAction::Kopieren, "Kopieren", 12, 7, "CopyButton", "copy", "Ctrl+C", false},
    {TextAction::Einfuegen, "Einfuegen", 13, 9, "EinfButton", "paste", "Ctrl+V", false},
    {TextAction::Ausschneiden, "Ausschneiden", 14, 8, "AusschnButton", "cut", "Ctrl+X", false},
    {TextAction::Loeschen, "Loeschen", 15, 10, "DeleteButton", "delete", "Del", false},
    {TextAction::Edit, "Edit", 17, 0, nullptr, nullptr, "", true},
    {TextAction::Titel, "Titel", 18, 0, nullptr, nullptr, "", true},
    {TextAction::Startadr, "Startadr", 19, 11, "AdressButton", "address", "", false},
    {TextAction::Inhalt, "Inhalt", 21, 0, nullptr, nullptr, "F1", false},
}};

// A lookup by enum value has to land on the row of the same command: Weiter has the value 6 and
// stands in the seventh row. A new command therefore goes to the same place in the enum and in
// this table, and TEXT_ACTION_COUNT grows with it.
static_assert(platform::inIdOrder(ACTION_SPECS), "ACTION_SPECS is indexed by TextAction");

// Menus with their T_MENU caption rows and items; nullopt entries are separators.

const std::array<MenuSpec, 5>& menuSpecs() {
    using A = TextAction;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. createMenus and SpracheEinstellen both read it, which keeps the order of the menus
    // and that of their captions the same.
    static const std::array<MenuSpec, 5> specs = {{
        {"Datei",
         1,
         {A::Drucken, A::Speichern, std::nullopt, A::Drucker, std::nullopt, A::Schliessen}},
        {"Ansicht", 6, {A::Symbolleiste}},
        {"Bearbeiten",
         8,
         {A::Suchen, A::Weiter, std::nullopt, A::Schriftart, std::nullopt, A::Kopieren,
          A::Einfuegen, A::Ausschneiden, A::Loeschen}},
        {"Optionen", 16, {A::Edit, A::Titel, A::Startadr}},
        {"Hilfe", 20, {A::Inhalt}},
    }};
    return specs;
}

// Toolbar buttons left to right; nullopt leaves a gap between groups. The gap before
// AdressButton and the segment controls after it come and go with them.
constexpr std::array<std::optional<TextAction>, 14> TOOLBAR = {
    TextAction::Schliessen, std::nullopt,           TextAction::Drucken,      TextAction::Speichern,
    std::nullopt,           TextAction::Schriftart, TextAction::Suchen,       TextAction::Weiter,
    std::nullopt,           TextAction::Kopieren,   TextAction::Ausschneiden, TextAction::Einfuegen,
    TextAction::Loeschen,   TextAction::Startadr};

// The commands that need nothing but the permission to edit. Einfuegen is left out because it also
// depends on what the clipboard holds.
constexpr TextAction CLIPBOARD_EDITS[] = {TextAction::Kopieren, TextAction::Ausschneiden,
                                          TextAction::Loeschen};

// Passes the length along, because a string_view need not end with a zero byte.
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

// Has to run before the menus, the toolbar and the captions are made, since they all work on the
// actions array filled here.
void TTextForm::createActions() {
    platform::createActions(this, ACTION_SPECS, QStringLiteral(":/text_window/icons/"), actions);
    using A = TextAction;
    // With the window as context object a connection ends when the window is destroyed. The
    // handlers take no argument, so the checked flag of triggered() is dropped; the state of a
    // checkable command is read from its action, as COPYFREIGABE does with Edit.
    auto on = [this](A id, auto slot) { connect(action(id), &QAction::triggered, this, slot); };
    on(A::Drucken, [this] { DruckenClick(); });
    on(A::Speichern, [this] { SpeichernClick(); });
    // The same way out as the Escape key of a QDialog.
    on(A::Schliessen, [this] { reject(); });
    on(A::Symbolleiste, [this] { SymbolleisteClick(); });
    on(A::Suchen, [this] { SuchenClick(); });
    on(A::Weiter, [this] { Suchen2(); });
    on(A::Schriftart, [this] { SchriftartClick(); });
    on(A::Kopieren, [this] { KopierenClick(); });
    on(A::Einfuegen, [this] { EinfuegenClick(); });
    on(A::Ausschneiden, [this] { AusschneidenClick(); });
    on(A::Loeschen, [this] { LoeschenClick(); });
    on(A::Edit, [this] { EditClick(); });
    on(A::Startadr, [this] { StartadrClick(); });
    // The handler is looked up at the moment of the key press, so it may be set after the window
    // is built. Without one F1 does nothing; calling an empty std::function would throw.
    on(A::Inhalt, [this] {
        if (help) help();
    });
    action(A::Drucker)->setVisible(false);
    // setChecked() does not emit triggered(), so these starting states run no handler. Titel needs
    // none: DruckenClick reads its state when it prints.
    action(A::Titel)->setChecked(true);
    action(A::Symbolleiste)->setChecked(true);
}

// The menus are kept in the member array so that SpracheEinstellen can caption them afterwards.
void TTextForm::createMenus() {
    platform::createMenus(this, menuSpecs(), actions, menus);
}

void TTextForm::createToolbar() {
    IconLeiste = new QToolBar(this);
    IconLeiste->setObjectName("IconLeiste");
    IconLeiste->setMovable(false);
    IconLeiste->setIconSize(QSize(22, 22));
    platform::fillToolbar(IconLeiste, TOOLBAR, ACTION_SPECS, actions);
    // Comes after the buttons, because the separator is placed relative to the Startadr button; if
    // that were not on the toolbar yet, the separator would simply go to the end.
    createSegmentControls();
}

// "Datensegment", the framed segment number and the up/down control beside AdressButton.
void TTextForm::createSegmentControls() {
    // TOOLBAR has no gap before Startadr, since this one must be kept by pointer to be hidden. The
    // widgets below are appended, which gives the order gap, AdressButton, caption, number,
    // arrows.
    segmentGap = IconLeiste->insertSeparator(action(TextAction::Startadr));
    StaticText1 = new QLabel(IconLeiste);
    StaticText1->setObjectName("StaticText1");
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed width keeps the number and the arrows in place whatever the length of the caption.
    StaticText1->setFixedSize(102, 20);
    staticTextItem = IconLeiste->addWidget(StaticText1);

    auto* bevel = new QFrame(IconLeiste);
    bevel->setObjectName("Bevel1");
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setFixedSize(90, 22);
    SegmentLabel = new QLabel(bevel);
    SegmentLabel->setObjectName("SegmentLabel");
    SegmentLabel->setStyleSheet("color: blue");
    auto* inner = new QHBoxLayout(bevel);
    inner->setContentsMargins(10, 0, 4, 0);
    inner->addWidget(SegmentLabel);
    // The label is a child of the frame, so hiding this one item hides the number as well.
    bevelItem = IconLeiste->addWidget(bevel);

    SegmentUpDown = new UpDownControl(IconLeiste);
    SegmentUpDown->setObjectName("SegmentUpDown");
    upDownItem = IconLeiste->addWidget(SegmentUpDown);
    // setRange and setPosition emit nothing, so the window can prepare the control without running
    // SegmentUpDownClick.
    connect(SegmentUpDown, &UpDownControl::clicked, this, &TTextForm::SegmentUpDownClick);
}

// Needs the actions, menus and segment controls to exist, as it writes through their pointers. It
// sets texts only from the language tables of the context.
void TTextForm::SpracheEinstellen() {
    const lang::Sprache& sprache = ctx.sprache();
    // Captions and hints have separate row numbers in ACTION_SPECS: Weiter takes its caption from
    // T_MENU row 10 and its hint from T_HINT row 6.
    platform::captionActions(
        ACTION_SPECS, menuSpecs(), actions, menus,
        [&sprache](int row) { return fromUtf8(sprache.tx(lang::T_MENU_ROWS, row)); },
        [&sprache](int row) { return fromUtf8(sprache.tx(lang::T_HINT_ROWS, row)); });
    // The segment controls have no row in ACTION_SPECS and get their texts here; the hint row 12
    // follows row 11 of AdressButton.
    SegmentUpDown->setToolTip(fromUtf8(ctx.sprache().tx(lang::T_HINT_ROWS, 12)));
    StaticText1->setText(fromUtf8(ctx.sprache().tx(lang::T_MSG_ROWS, 14)));
}

// The one place where the clipboard commands are enabled and disabled.
void TTextForm::COPYFREIGABE() {
    // Read afresh at each call, as other programs change the clipboard too. Content without a text
    // form, such as a picture, gives an empty string and leaves Einfuegen disabled.
    const QString clip = QApplication::clipboard()->text();
    // The qualified name is needed to reach the free function, which this method of the same name
    // hides. With Edit checked and an empty clipboard it gives copy true and paste false.
    const ClipboardCommands state =
        viewers::COPYFREIGABE(action(TextAction::Edit)->isChecked(), !clip.isEmpty());
    for (TextAction id : CLIPBOARD_EDITS) action(id)->setEnabled(state.copy);
    action(TextAction::Einfuegen)->setEnabled(state.paste);
}

// The entries are the window's shared actions, so they follow COPYFREIGABE without code of their
// own, and deleting the menu leaves them alive.
QMenu* TTextForm::contextMenu() {
    auto* menu = new QMenu(this);
    for (TextAction id : {TextAction::Ausschneiden, TextAction::Kopieren, TextAction::Einfuegen,
                          TextAction::Loeschen})
        menu->addAction(action(id));
    return menu;
}

}  // namespace korvel::viewers

#include "viewers/text_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "viewers/find_dialog.h"
#include "viewers/start_address.h"
#include "viewers/up_down_control.h"

// Resources of a static library are registered explicitly, outside any namespace.
static void initTextWindowIcons() {
    Q_INIT_RESOURCE(text_window_icons);
}

namespace korvel::viewers {

namespace {

constexpr int WINDOW_WIDTH = 680;
constexpr int WINDOW_HEIGHT = 480;
constexpr int TOOLBAR_HEIGHT = 32;
constexpr int TOOLBAR_TOGGLE = 40;  // the window shrinks and grows by this with the toolbar
const QPoint OFFSET_FROM_MAIN_WINDOW(50, 20);

QFont standardFont(int pointSize) {
    QFont font("Courier New", pointSize, QFont::Bold);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

TTextForm::TTextForm(disk::AtariDisk& disk, selection::Uebergabe& handover, QWidget* parent)
    : OpeningDialog(parent), ctx(disk, handover) {
    initTextWindowIcons();
    setObjectName("TextForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createActions();
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    createMenus();
    for (QMenu* menu : menus) menuBar->addMenu(menu);
    createToolbar();
    IconLeiste->setFixedHeight(TOOLBAR_HEIGHT);
    IconLeiste->layout()->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(IconLeiste);
    TextFeld = new QPlainTextEdit(this);
    TextFeld->setObjectName("TextFeld");
    TextFeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextFeld->setFocusPolicy(Qt::ClickFocus);
    TextFeld->setFont(standardFont(TEXT_FONT_SIZE));
    TextFeld->installEventFilter(this);
    // Not the text area's own menu: that would offer Copy where copying is not allowed.
    TextFeld->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TextFeld, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = contextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(TextFeld->viewport()->mapToGlobal(at));
    });
    layout->addWidget(TextFeld, 1);
    FindForm = new TFindForm(this);
    EditClick();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TTextForm::COPYFREIGABE);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

TTextForm::~TTextForm() = default;

void TTextForm::setSelection(int32_t row, const std::string& image) {
    atariRow = row;
    imageName = image;
}

void TTextForm::placeBesideMainWindow() {
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (parentWidget()) move(parentWidget()->pos() + OFFSET_FROM_MAIN_WINDOW);
}

void TTextForm::FormActivate() {
    placeBesideMainWindow();
    setWindowState(Qt::WindowNoState);
    SpracheEinstellen();
    TextFeld->setFont(standardFont(TEXT_FONT_SIZE));
    SegmentUpDown->setRange(1, 1);
    SegmentUpDown->setPosition(1);
    TextFeld->moveCursor(QTextCursor::Start);
    // The system clipboard is left alone: it may hold what the user copied elsewhere.
    COPYFREIGABE();
    action(TextAction::Symbolleiste)->setChecked(true);
    IconLeiste->show();
    const std::string caption = prepareView(ctx, atariRow, imageName);
    setWindowTitle(QString::fromStdString(caption));
    showSegmentControls();
    TextFeld->clear();
    TextAreaSink sink(lineCapacity);
    // No caption means no file was selected: nothing to read, the text stays empty.
    if (!caption.empty()) runView(ctx, sink);
    showText(std::move(sink.text));
    TextFeld->setFont(standardFont(ctx.fontSize));
    showSegmentControls();
    TEXTPOS0();
}

void TTextForm::showText(std::string&& text) {
    TextFeld->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    std::string().swap(text);
}

// The segment controls as the generators left them (ZUSATZEIN / ZUSATZAUS and the up/down).
void TTextForm::showSegmentControls() {
    const SegmentControls& sc = ctx.controls;
    QAction* adress = action(TextAction::Startadr);
    adress->setVisible(sc.shown);
    adress->setEnabled(sc.shown);
    segmentGap->setVisible(sc.shown);
    staticTextItem->setVisible(sc.shown);
    bevelItem->setVisible(sc.shown);
    SegmentLabel->setText(QString::fromStdString(sc.label()));
    SegmentUpDown->setRange(1, sc.upDownMax);
    SegmentUpDown->setPosition(sc.upDownPos);
    upDownItem->setVisible(sc.upDownShown);
    SegmentUpDown->setEnabled(sc.upDownShown);
}

void TTextForm::TEXTPOS0() {
    TextFeld->moveCursor(QTextCursor::Start);
    if (TextFeld->isVisible()) TextFeld->setFocus();
}

void TTextForm::SegmentUpDownClick(int position) {
    TextAreaSink sink(lineCapacity);
    if (viewers::SegmentUpDownClick(ctx, position, sink)) {
        showText(std::move(sink.text));
        TEXTPOS0();
    }
    showSegmentControls();
}

void TTextForm::StartadrClick() {
    TextAreaSink sink(lineCapacity);
    if (viewers::StartadrClick(ctx, sink)) {
        showText(std::move(sink.text));
        TEXTPOS0();
    }
    showSegmentControls();
}

void TTextForm::SymbolleisteClick() {
    const bool show = action(TextAction::Symbolleiste)->isChecked();
    if (show != IconLeiste->isHidden()) return;
    IconLeiste->setVisible(show);
    resize(width(), height() + (show ? TOOLBAR_TOGGLE : -TOOLBAR_TOGGLE));
}

void TTextForm::EditClick() {
    const bool editable = action(TextAction::Edit)->isChecked();
    TextFeld->setReadOnly(!editable);
    // Read-only still lets the user move through and select the text with the keyboard.
    if (!editable)
        TextFeld->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    COPYFREIGABE();
}

void TTextForm::SchriftartClick() {
    // The dialog lists installed families and their styles only: preset with the family and the
    // style the text is drawn in (a stand-in where "Courier New" is missing). Without the style
    // name the dialog looks for the style under its translated name ("Fett" in German), finds
    // none and selects the family's first style.
    QFont preset = TextFeld->font();
    const QFontInfo drawn(preset);
    preset.setFamily(drawn.family());
    preset.setStyleName(drawn.styleName());
    std::optional<QFont> font;
    if (chooseFont) {
        font = chooseFont(preset);
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, preset, this);
        if (ok) font = chosen;
    }
    if (font) TextFeld->setFont(*font);
}

}  // namespace korvel::viewers

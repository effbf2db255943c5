#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "app/list_box.h"
#include "app/resources.h"
#include "korvel_version.h"

namespace korvel::app {

namespace {
constexpr char KEY_ENTER = 13;
// The main window's first size and place (screen pixels).
constexpr QSize FIRST_SIZE(640, 480);
constexpr QPoint FIRST_PLACE(20, 20);
// A window manager's frame: borders and a title bar.
constexpr QSize FRAME_ALLOWANCE(8, 32);
// The lists keep this much on the smallest screens.
constexpr QSize SMALLEST_LIST(120, 48);
}  // namespace

THauptForm::THauptForm(platform::Dialogs* dialogs, platform::Desktop* desktop) {
    setObjectName(QStringLiteral("HauptForm"));
    registerResources();
    if (dialogs == nullptr) {
        qtDialogs_ = std::make_unique<platform::QtDialogs>(this);
        dialogs = qtDialogs_.get();
    }
    if (desktop == nullptr) {
        qtDesktop_ = std::make_unique<platform::QtDesktop>(this);
        desktop = qtDesktop_.get();
    }
    dialogs_ = std::make_unique<NotifyingDialogs>(
        *dialogs, [this] { beforeBox(); }, [this] { afterModal(); });
    desktop_ = std::make_unique<NotifyingDesktop>(*desktop, [this] { afterModal(); });
    programm_ = std::make_unique<Programm>(*dialogs_, *desktop_);
    model_ = std::make_unique<MainModel>(*programm_, WindowHooks{});
    model_->hooks.closed = [this] { afterModal(); };

    buildWidgets();
    buildActions();
    buildMenus();
    buildToolbar();
    buildChangeCommands();
    buildCatalogueCommand();
    buildDoctorCommands();
    connectControls();
    setWindowTitle(QStringLiteral("KORVEL " KORVEL_VERSION));
    const QScreen* screen = this->screen();
    fitTo(screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
    run([this] { model_->FormCreate(); });

    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && isActiveWindow()) afterModal();
            });
}

THauptForm::~THauptForm() {
    // The child windows and controls outlive this body; nothing they do while they are taken
    // down may reach the model, which goes first.
    closing_ = true;
    delete dragDrop_;
    disconnect(qApp, nullptr, this, nullptr);
    Edit1->removeEventFilter(this);
    SortTabSet->removeEventFilter(this);
    SortTabSet->disconnect(this);
    for (ListBox* list : {PcList, AtariList}) {
        list->keyHandler = nullptr;
        list->disconnect(this);
    }
    model_->hooks = WindowHooks{};
    qDeleteAll(findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
}

void THauptForm::fitTo(const QRect& area) {
    // The window manager's frame is not known before the first showing: room for a title bar.
    const QSize room = area.size() - QSize(FRAME_ALLOWANCE.width(), FRAME_ALLOWANCE.height());
    const QSize need = minimumSizeHint();
    if (const int over = need.width() - room.width(); over > 0)
        for (ListBox* list : {PcList, AtariList})
            list->setMinimumWidth(
                std::max(SMALLEST_LIST.width(), list->minimumWidth() - (over + 1) / 2));
    if (const int over = need.height() - room.height(); over > 0)
        for (ListBox* list : {PcList, AtariList})
            list->setMinimumHeight(std::max(SMALLEST_LIST.height(), list->minimumHeight() - over));
    // The window's minimum follows its controls' at once, not at the next layout pass.
    for (QLayout* l : {ListenPanel->layout(), centralWidget()->layout(), layout()}) {
        l->invalidate();
        l->activate();
    }
    const QSize size = QSize(std::min(FIRST_SIZE.width(), room.width()),
                             std::min(FIRST_SIZE.height(), room.height()))
                           .expandedTo(minimumSizeHint());
    resize(size);
    const auto inset = [](int wanted, int spare) { return std::clamp(spare, 0, wanted); };
    move(area.topLeft() + QPoint(inset(FIRST_PLACE.x(), room.width() - size.width()),
                                 inset(FIRST_PLACE.y(), room.height() - size.height())));
}

void THauptForm::run(const std::function<void()>& operation) {
    if (inOperation_) {
        operation();
        return;
    }
    inOperation_ = true;
    takeFromWidgets();
    operation();
    inOperation_ = false;
    showModel();
}

void THauptForm::FormActivate() {
    run([this] { model_->FormActivate(); });
}

void THauptForm::beforeBox() {
    // The box is modal: behind it the window shows what the handler changed so far (the list
    // and labels of a refused image, the texts of the language), not the previous state.
    if (!closing_) showState();
}

void THauptForm::afterModal() {
    // Only when the main window itself is active again: a box over another window of the
    // program (text window, sector editor) returns to that window.
    if (!shownOnce_ || closing_ || !isVisible() || QApplication::activeModalWidget() != nullptr)
        return;
    FormActivate();
}

void THauptForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void THauptForm::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        model_->FormClose();
    }
    event->accept();
}

void THauptForm::MenuItemBeendenClick() {
    bool close = false;
    run([this, &close] { close = model_->MenuItemBeendenClick(); });
    if (close) this->close();
}

void THauptForm::MenuItemSymbolleisteClick() {
    const bool show = !IconLeiste->isVisible();
    action(Act::Toolbar)->setChecked(show);
    IconLeiste->setVisible(show);
    resize(width(), height() + (show ? TOOLBAR_HEIGHT : -TOOLBAR_HEIGHT));
}

void THauptForm::takeFromWidgets() {
    model_->view.pcRow = PcList->currentRow();
    programm_->atariSelection = AtariList->currentRow();
    model_->view.atariTop = AtariList->topRow();
}

bool THauptForm::PcListKeyPress(QKeyEvent* event) {
    // Row 0 after a box about an unreadable image: the arrow keys go on from that image.
    const int resume = std::exchange(model_->view.pcResumeRow, -1);
    const int k = event->key();
    const bool down = k == Qt::Key_Down || k == Qt::Key_PageDown;
    const bool up = k == Qt::Key_Up || k == Qt::Key_PageUp;
    // Only where the key moves on from there (not onto that image again at the list's end).
    if (((down && resume + 1 < PcList->count()) || (up && resume > 0)) && resume >= 0 &&
        PcList->currentRow() == model_->view.pcRow)
        PcList->selectRow(resume);
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const char key = static_cast<char>(text.at(0).unicode() < 128 ? text.at(0).unicode() : 0);
    run([this, key] { model_->PcListKeyPress(key); });
    return key == KEY_ENTER;
}

bool THauptForm::AtariListKeyPress(QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const char key = static_cast<char>(text.at(0).unicode() < 128 ? text.at(0).unicode() : 0);
    bool used = false;
    run([this, key, &used] { used = model_->AtariListKeyPress(key); });
    return used;
}

void THauptForm::connectControls() {
    connect(PcList, &ListBox::rowClicked, this, [this] { run([this] { model_->PcListClick(); }); });
    connect(PcList, &ListBox::rowChangedByKey, this,
            [this] { run([this] { model_->PcListClick(); }); });
    connect(PcList, &QListWidget::itemDoubleClicked, this,
            [this] { run([this] { model_->PcListDblClick(); }); });
    PcList->keyHandler = [this](QKeyEvent* e) { return PcListKeyPress(e); };
    connect(AtariList, &ListBox::rowClicked, this,
            [this] { run([this] { model_->AtariListClick(); }); });
    connect(AtariList, &ListBox::rowChangedByKey, this,
            [this] { run([this] { model_->AtariListClick(); }); });
    connect(AtariList, &QListWidget::itemDoubleClicked, this,
            [this] { run([this] { model_->AtariListDblClick(); }); });
    AtariList->keyHandler = [this](QKeyEvent* e) { return AtariListKeyPress(e); };
    connect(SortTabSet, &QTabBar::currentChanged, this,
            [this](int tab) { run([this, tab] { model_->SortTabSetChange(tab); }); });

    connect(PcList, &ListBox::focusEntered, this, [this] {
        model_->view.focus = Control::PcList;
        highlightCaption(StaticText[3], true);
    });
    connect(PcList, &ListBox::focusLeft, this, [this] { highlightCaption(StaticText[3], false); });
    connect(AtariList, &ListBox::focusEntered, this, [this] {
        model_->view.focus = Control::AtariList;
        highlightCaption(StaticText[4], true);
    });
    connect(AtariList, &ListBox::focusLeft, this,
            [this] { highlightCaption(StaticText[4], false); });
    Edit1->installEventFilter(this);
    SortTabSet->installEventFilter(this);
}

bool THauptForm::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut) return QMainWindow::eventFilter(watched, event);
    if (watched == Edit1) {
        highlightCaption(StaticText[7], in);
        if (in) {
            model_->view.focus = Control::EolField;
        } else {
            // Leaving the window or opening a menu is no move to another control.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                const std::string text = platform::fromQt(Edit1->text());
                run([this, text] { model_->Edit1Exit(text); });
            }
        }
    } else if (watched == SortTabSet) {
        if (in) model_->view.focus = Control::SortTabs;
        for (int i = 0; i < SortTabSet->count(); ++i)
            SortTabSet->setTabTextColor(i, in ? QColor(0, 0, 255) : QColor(Qt::black));
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace korvel::app

// The disk-changing commands in the main window: their actions in the menu "Diskette" and on
// the toolbar, their texts and enabled states, dropping PC files on the Atari list and
// dragging Atari files out of it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include "app/disk_change_dialogs.h"
#include "app/list_box.h"
#include "app/main_window.h"

namespace korvel::app {

namespace {

struct ChangeActionDef {
    ChangeAct act;
    lang::ChangeMenu menuRow;
    int hintRow;  // CHANGE_HINT_ROWS row, 0: the caption
    QKeySequence key;
    const char* icon;  // toolbar picture, nullptr: menu only
    void (*handler)(DiskChanges&);
    int moreRow = 0;  // caption from DISK_MENU_ROWS in place of menuRow
};

const std::array<ChangeActionDef, static_cast<std::size_t>(ChangeAct::Count)>& changeDefs() {
    // Keys no specified command uses.
    static const std::array<ChangeActionDef, static_cast<std::size_t>(ChangeAct::Count)> defs = {{
        {ChangeAct::CopyIn, lang::CM_COPY_IN, lang::CH_COPY_IN, QKeySequence(Qt::Key_Insert),
         "copy_in", [](DiskChanges& c) { c.copyInChosen(); }},
        {ChangeAct::CopyFolderIn, lang::CM_COPY_IN, 0, QKeySequence(), nullptr,
         [](DiskChanges& c) { c.copyFolderInChosen(); }, lang::DM_COPY_FOLDER_IN},
        {ChangeAct::Delete, lang::CM_DELETE, lang::CH_DELETE, QKeySequence(Qt::Key_Delete),
         "delete", [](DiskChanges& c) { c.deleteEntry(); }},
        {ChangeAct::Rename, lang::CM_RENAME, 0, QKeySequence(Qt::Key_F2), nullptr,
         [](DiskChanges& c) { c.renameEntry(); }},
        {ChangeAct::Lock, lang::CM_LOCK, 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), nullptr,
         [](DiskChanges& c) { c.setLocked(true); }},
        {ChangeAct::Unlock, lang::CM_UNLOCK, 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U),
         nullptr, [](DiskChanges& c) { c.setLocked(false); }},
        {ChangeAct::NewFolder, lang::CM_NEW_FOLDER, 0, QKeySequence(Qt::Key_F7), nullptr,
         [](DiskChanges& c) { c.newFolder(); }},
        {ChangeAct::NewImage, lang::CM_NEW_IMAGE, lang::CH_NEW_IMAGE,
         QKeySequence(Qt::CTRL | Qt::Key_N), "new_image", [](DiskChanges& c) { c.newImage(); }},
        {ChangeAct::BootDisk, lang::CM_BOOT_DISK, 0, QKeySequence(), nullptr,
         [](DiskChanges& c) { c.bootDisk(); }},
        {ChangeAct::Undo, lang::CM_UNDO, lang::CH_UNDO, QKeySequence(Qt::ALT | Qt::Key_Backspace),
         "undo", [](DiskChanges& c) { c.undo(); }},
    }};
    return defs;
}

bool enabledNow(const DiskChanges& c, ChangeAct act) {
    switch (act) {
        case ChangeAct::CopyIn:
            return c.imageListed();
        case ChangeAct::CopyFolderIn:
        case ChangeAct::NewFolder:
            return c.canMakeFolders();
        case ChangeAct::Delete:
        case ChangeAct::Rename:
            return c.canDeleteOrRename();
        case ChangeAct::Lock:
            return c.canLock(true);
        case ChangeAct::Unlock:
            return c.canLock(false);
        case ChangeAct::NewImage:
        case ChangeAct::BootDisk:
            return c.canNewImage();
        case ChangeAct::Undo:
            return c.canUndo();
        case ChangeAct::Count:
            break;
    }
    return false;
}

// Local files of a drag, or nothing when it carries anything else.
std::vector<std::string> localFiles(const QMimeData* mime) {
    std::vector<std::string> files;
    if (mime == nullptr || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) return {};
        files.push_back(platform::fromQt(url.toLocalFile()));
    }
    return files;
}

}  // namespace

// Drops of PC files on the Atari list, and drags of the selected Atari file out of it.
class AtariListDragDrop : public QObject {
public:
    AtariListDragDrop(THauptForm& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // Accepted whenever an image is listed; one that cannot be written says why
                // at the drop. Over a folder row the files go into that folder.
                auto* drag = static_cast<QDropEvent*>(event);
                if (drag->source() == nullptr && !localFiles(drag->mimeData()).empty() &&
                    window_.changes().acceptsDrops()) {
                    drag->setDropAction(Qt::CopyAction);
                    drag->accept();
                    highlight(folderRowAt(drag->position().toPoint()));
                } else {
                    drag->ignore();
                    highlight(-1);
                }
                return true;
            }
            case QEvent::DragLeave:
                highlight(-1);
                return true;
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const std::vector<std::string> files = localFiles(drop->mimeData());
                const int folderRow = folderRowAt(drop->position().toPoint());
                highlight(-1);
                if (drop->source() != nullptr || files.empty()) return true;
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                window_.runChange(
                    [files, folderRow](DiskChanges& c) { c.copyIn(files, folderRow); });
                return true;
            }
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton) pressedAt_ = mouse->position().toPoint();
                break;
            }
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if ((mouse->buttons() & Qt::LeftButton) &&
                    (mouse->position().toPoint() - pressedAt_).manhattanLength() >=
                        QApplication::startDragDistance())
                    return dragOut(watched);
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    THauptForm& window_;
    QPoint pressedAt_;
    int highlighted_ = -1;  // the folder row a drag is over

    // The Atari row under `at` when it is a subdirectory, else -1.
    int folderRowAt(const QPoint& at) const {
        const QListWidgetItem* item = window_.AtariList->itemAt(at);
        if (item == nullptr) return -1;
        const int row = window_.AtariList->row(item);
        const disk::AtariDisk& d = window_.programm().disk;
        if (row < 0 || row >= disk::ALISTE_ROWS) return -1;
        return d.ALISTE[static_cast<std::size_t>(row)].ATTR == disk::DIRECTORY_FLAG ? row : -1;
    }
    // Marks the folder row the files would go into, as file managers do.
    void highlight(int row) {
        if (row == highlighted_) return;
        ListBox* list = window_.AtariList;
        if (QListWidgetItem* old = list->item(highlighted_)) {
            old->setBackground(QBrush());
            old->setForeground(QBrush());
        }
        highlighted_ = row;
        if (QListWidgetItem* now = list->item(row)) {
            now->setBackground(list->palette().brush(QPalette::Highlight));
            now->setForeground(list->palette().brush(QPalette::HighlightedText));
        }
    }
    QTemporaryDir folder_;  // the dragged files wait here for the file manager; gone at the end
    int drags_ = 0;

    bool dragOut(QObject* viewport) {
        if (!folder_.isValid()) return false;
        // Each drag gets a folder of its own, so its file keeps the name extract gives it.
        const QString dir = folder_.filePath(QString::number(++drags_));
        QDir().mkpath(dir);
        std::optional<std::string> path;
        window_.runChange([&](DiskChanges& c) {
            c.model().AtariListClick();
            path = c.exportSelected(platform::fromQt(dir));
        });
        if (!path) return false;
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(platform::toQt(*path))});
        auto* drag = new QDrag(viewport);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
        return true;
    }
};

void THauptForm::buildChangeCommands() {
    changeDialogs_ = std::make_unique<QtChangeDialogs>(programm_->sprache, this);
    changes_ = std::make_unique<DiskChanges>(*model_, *changeDialogs_);
    changes_->beforeQuestion = [this] { questionDefaultsToNo(); };
    for (const ChangeActionDef& def : changeDefs()) {
        auto* a = new QAction(this);
        a->setShortcut(def.key);
        // The keys act on the selected Atari entry as the menu does, wherever the focus is; the
        // EOL field keeps Del for its own text (a line edit claims its editing keys first).
        a->setShortcutContext(Qt::WindowShortcut);
        if (def.icon != nullptr) {
            QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(def.icon)));
            icon.addFile(QStringLiteral(":/icons/%1_off.svg").arg(QLatin1String(def.icon)), QSize(),
                         QIcon::Disabled);
            a->setIcon(icon);
        }
        const auto handler = def.handler;
        connect(a, &QAction::triggered, this, [this, handler] { runChange(handler); });
        changeActions_[static_cast<std::size_t>(def.act)] = a;
    }
    // The menu "Diskette" between "Bearbeiten" and "Optionen".
    diskMenu_ = new QMenu(this);
    menuBar()->insertMenu(menus_[3]->menuAction(), diskMenu_);
    addChangeActions(*diskMenu_, true);
    // Toolbar: after the picture button, before the gap that keeps the directory buttons right.
    const QList<QAction*> bar = IconLeiste->actions();
    const qsizetype up = bar.indexOf(action(Act::UpDir));
    QAction* gap = up > 0 ? bar.at(up - 1) : nullptr;
    IconLeiste->insertSeparator(gap);
    for (ChangeAct act :
         {ChangeAct::CopyIn, ChangeAct::Delete, ChangeAct::Undo, ChangeAct::NewImage})
        IconLeiste->insertAction(gap, changeAction(act));
    dragDrop_ = new AtariListDragDrop(*this);
    AtariList->viewport()->setAcceptDrops(true);
    AtariList->viewport()->installEventFilter(dragDrop_);
    AtariList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AtariList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { AtariListContextMenu(at); });
}

void THauptForm::addChangeActions(QMenu& menu, bool withNewImage) {
    for (ChangeAct act :
         {ChangeAct::CopyIn, ChangeAct::CopyFolderIn, ChangeAct::Delete, ChangeAct::Rename,
          ChangeAct::Lock, ChangeAct::Unlock, ChangeAct::NewFolder, ChangeAct::Count,
          ChangeAct::NewImage, ChangeAct::BootDisk, ChangeAct::Count, ChangeAct::Undo}) {
        if ((act == ChangeAct::NewImage || act == ChangeAct::BootDisk) && !withNewImage) continue;
        if (act == ChangeAct::Count)
            menu.addSeparator();
        else
            menu.addAction(changeAction(act));
    }
}

// Right-click: the row under the mouse is selected as by a click, then the views of the file
// and the disk commands are offered for it.
void THauptForm::AtariListContextMenu(const QPoint& at) {
    if (QListWidgetItem* item = AtariList->itemAt(at)) {
        AtariList->setFocus(Qt::MouseFocusReason);
        AtariList->selectRow(AtariList->row(item));
        run([this] { model_->AtariListClick(); });
    }
    QMenu menu(this);
    for (Act act : {Act::Text, Act::HexDump, Act::Segments, Act::Disassembler, Act::Basic,
                    Act::CharSet, Act::CharSetColor, Act::Picture, Act::FileCopy, Act::DiskEdit})
        menu.addAction(action(act));
    menu.addSeparator();
    addChangeActions(menu, false);
    if (contextMenuShown_)
        contextMenuShown_(menu);
    else
        menu.exec(AtariList->viewport()->mapToGlobal(at));
}

void THauptForm::runChange(const std::function<void(DiskChanges&)>& command) {
    run([this, &command] { command(*changes_); });
}

void THauptForm::useChangeDialogs(ChangeDialogs& dialogs) {
    changes_ = std::make_unique<DiskChanges>(*model_, dialogs);
    changes_->beforeQuestion = [this] { questionDefaultsToNo(); };
}

void THauptForm::questionDefaultsToNo() {
    if (qtDialogs_) qtDialogs_->nextQuestionDefaultsToNo();
}

void THauptForm::showChangeStates() {
    if (!changes_) return;
    for (const ChangeActionDef& def : changeDefs())
        changeAction(def.act)->setEnabled(enabledNow(*changes_, def.act));
    changeAction(ChangeAct::Undo)->setText(platform::toQt(changes_->undoCaption()));
    const QString freeText = platform::toQt(changes_->freeText());
    if (LabelFree->text() != freeText) LabelFree->setText(freeText);
    const QString kind = platform::toQt(changes_->notChangeableText());
    if (StatusDisk->text() != kind) {
        StatusDisk->setText(kind);
        StatusDisk->setToolTip(kind);
        statusBar()->setVisible(!kind.isEmpty());
    }
}

void THauptForm::applyChangeTexts() {
    const lang::Sprache& s = programm_->sprache;
    diskMenu_->setTitle(platform::toQt(s.tx(lang::CHANGE_MENU_ROWS, lang::CM_DISK)));
    for (const ChangeActionDef& def : changeDefs()) {
        QAction* a = changeAction(def.act);
        a->setText(platform::toQt(def.moreRow > 0 ? s.tx(lang::DISK_MENU_ROWS, def.moreRow)
                                                  : s.tx(lang::CHANGE_MENU_ROWS, def.menuRow)));
        a->setToolTip(def.hintRow > 0 ? platform::toQt(s.tx(lang::CHANGE_HINT_ROWS, def.hintRow))
                                      : a->text());
    }
    StaticFree->setText(platform::toQt(s.tx(lang::DISK_MENU_ROWS, lang::DM_FREE_CAPTION)));
    // The undo caption names what it undoes; it is set with the enabled states.
    showChangeStates();
}

}  // namespace korvel::app

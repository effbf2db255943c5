#include "sector_editor/edit_form.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/file_dialog.h"
#include "platform/window_place.h"
#include "sector_editor/byte_grid.h"
#include "sector_editor/grid_layout.h"
#include "sector_editor/status_panel.h"

// Resources of a static library are registered explicitly, outside any namespace.
static void initSectorEditorIcons() {
    Q_INIT_RESOURCE(sector_editor_icons);
}

namespace korvel::sector_editor {

namespace {

constexpr int WINDOW_WIDTH = 720;
constexpr int WINDOW_HEIGHT = 410;
constexpr int TOOLBAR_HEIGHT = 38;  // the window grows and shrinks by this when toggled
constexpr int CHAR_COLUMN_WIDTH = 19;
const QPoint OFFSET_FROM_MAIN_WINDOW(50, 20);

}  // namespace

TEditForm::TEditForm(disk::AtariDisk& disk, const selection::Uebergabe& handover,
                     platform::Dialogs& dialogs, const lang::Sprache& sprache, QWidget* parent)
    : OpeningDialog(parent),
      handover(handover),
      sprache(sprache),
      editor(disk, dialogs, sprache),
      disk_(disk),
      dialogs_(dialogs) {
    initSectorEditorIcons();
    setObjectName("EditForm");
    setFont(QFont("Fixedsys"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createActions();
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    createMenus();
    createHistoryActions();
    for (QMenu* menu : menus) menuBar->addMenu(menu);
    createToolbar();
    Iconleiste->setFixedHeight(TOOLBAR_HEIGHT);
    layout->addWidget(Iconleiste);
    EditFeld = new ByteGrid(this);
    EditFeld->setObjectName("EditFeld");
    layout->addWidget(EditFeld, 1);
    Statuspanel = new StatusPanel(this);
    layout->addWidget(Statuspanel);
    connect(EditFeld, &ByteGrid::cellTextEdited, this, &TEditForm::EditFeldSetEditText);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

TEditForm::~TEditForm() = default;

void TEditForm::setImageName(const std::string& name) {
    imageName = name;
    setWindowTitle(QString::fromStdString(name).toUpper());
}

// The window has its standard size, and grows where the grid's 16 rows and 33 columns need
// more room beside menu, toolbar and status line (fonts and styles differ from machine to
// machine): the grid's minimum is its full size, so the layout never cuts it.
void TEditForm::placeBesideMainWindow() {
    EditFeld->setCharColumnWidths(CHAR_COLUMN_WIDTH);
    EditFeld->setMinimumSize(EditFeld->fullSize());
    layout()->activate();
    resize(QSize(WINDOW_WIDTH, WINDOW_HEIGHT).expandedTo(minimumSizeHint()));
    if (parentWidget())
        platform::placeFromMainWindow(*this, *parentWidget(), OFFSET_FROM_MAIN_WINDOW);
}

void TEditForm::FormActivate() {
    SpracheEinstellen();
    Iconleiste->show();
    action(EditAction::Symbolleiste)->setChecked(true);
    placeBesideMainWindow();
    EditFeld->setCharInput(editor.options.ASCIIEdit);
    editor.FormActivate(handover);
    refresh();
    EditFeld->setCurrentCell(0, 0);
    EditFeld->setFocus();
    EditFeld->openCurrentEditor();
}

void TEditForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TEditForm::FormClose() {
    if (editor.SPEICHERN) {
        editor.SPEICHERN = false;
        QString proposed = QDir(QString::fromStdString(editor.pcFolder()))
                               .filePath(QString::fromStdString(imageName));
        // The path is used as chosen: file names here are case-sensitive. The edits live only
        // in the working copy, so a failed save (reported) offers the dialog again until the
        // user saves or cancels.
        while (auto path = askSavePath(proposed)) {
            if (editor.COPYDISKFILE(QFile::encodeName(*path).toStdString())) break;
            proposed = *path;
        }
    }
    EditFeld->clearCells();
}

std::optional<QString> TEditForm::askSavePath(const QString& proposed) {
    if (chooseSavePath) return chooseSavePath(proposed);
    QFileDialog dialog(this, "Disk-File speichern");
    platform::inProgramLanguage(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("atr");
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void TEditForm::EditFeldSetEditText(int column, int row, const QString& text) {
    auto index = byteIndex(row, column);
    if (!index || *index >= static_cast<int>(editor.sector().size())) return;
    CellEdit edit = cellTextEdited(column, text.toStdString(), editor.options.ASCIIEdit);
    if (!edit.changesByte) return;
    editor.setByte(*index, edit.value);
    EditFeld->showByte(*index, edit.value);
    updateCommands();
}

void TEditForm::refresh() {
    EditFeld->showBytes(editor.sector());
    Statuspanel->showValues(editor.status());
    updateCommands();
}

void TEditForm::run(void (SectorEditor::*operation)()) {
    (editor.*operation)();
    refresh();
}

void TEditForm::SektorschreibenClick() {
    // The grid then shows what is on the disk, link bytes restored by the option included.
    editor.SektorschreibenClick();
    refresh();
}

void TEditForm::SymbolleisteClick() {
    const bool show = action(EditAction::Symbolleiste)->isChecked();
    if (show != Iconleiste->isHidden()) return;
    const int height = this->height() + (show ? TOOLBAR_HEIGHT : -TOOLBAR_HEIGHT);
    Iconleiste->setVisible(show);
    layout()->activate();  // the window's minimum height follows the toolbar at once
    resize(width(), height);
}

void TEditForm::optionToggled() {
    editor.options.Rueckfrage = action(EditAction::Rueckfrage)->isChecked();
    editor.options.LinkBytesRO = action(EditAction::LinkBytesRO)->isChecked();
    editor.options.ASCIIEdit = action(EditAction::ASCIIEdit)->isChecked();
    EditFeld->setCharInput(editor.options.ASCIIEdit);
}

}  // namespace korvel::sector_editor

// The commands of the picture window: save, print, copy, invert, palette, toolbar, help, keys.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

#include "common/io_error.h"
#include "graphics/colour_dialog.h"
#include "graphics/picture_canvas.h"
#include "graphics/picture_file.h"
#include "graphics/picture_print.h"
#include "graphics/picture_window.h"
#include "platform/file_dialog.h"
#include "platform/io_error_box.h"

namespace korvel::graphics {

namespace {

constexpr int TOOLBAR_TOGGLE_HEIGHT = 38;  // the window grows and shrinks by this
// The copy key of the key handler: Ctrl with key code 0x2B ("+").
constexpr int COPY_KEY = 0x2B;

// One save type: the name filter shown in the dialog and the extension added to a name typed
// without one.
struct SaveFilter {
    const char* filter;
    const char* suffix;
};
// The position links an entry to its filter in the dialog: askSavePath builds its list in this
// order and looks the suffix up by the same index. Entry 0 also supplies the suffix before a type
// has been chosen.
constexpr std::array<SaveFilter, 3> SAVE_FILTERS = {{
    {"Bitmaps (*.bmp)", "bmp"},
    {"JPEG (*.jpg)", "jpg"},
    {"Alle Files (*)", "bmp"},
}};

}  // namespace

void TBildForm::DruckenClick() {
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer)) return;
    printPicture(printer, picture());
}

bool TBildForm::askPrinter(QPrinter& printer) {
    if (choosePrinter) return choosePrinter(printer);
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

// The folder bytes are decoded for Qt and the chosen path encoded back with the matching QFile
// pair, so names keep the file system's encoding. A cancelled dialog writes nothing; a nonzero
// result is an errno value, translated before it is shown.
void TBildForm::SpeichernClick() {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(disk.STAMMPFAD));
    const auto path = askSavePath(folder, defaultPictureName(atariName()));
    if (!path) return;
    const int err = savePicture(picture(), QFile::encodeName(*path).toStdString());
    if (err != 0) platform::IO_FEHLER(dialogs, common::ioCodeFromErrno(err));
}

// An installed chooser replaces the whole dialog, so its answer is returned as it is, without the
// filters or the default suffix below.
std::optional<QString> TBildForm::askSavePath(const QString& folder, const QString& name) {
    if (chooseSavePath) return chooseSavePath(folder, name);
    QFileDialog dialog(this, "Bild speichern", folder);
    platform::inProgramLanguage(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const SaveFilter& f : SAVE_FILTERS) filters << f.filter;
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(SAVE_FILTERS[0].suffix);
    // A name typed without extension gets the one of the chosen type.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
        // indexOf gives -1 for an unknown filter, which becomes entry 0 (bmp); "JPEG (*.jpg)" is
        // at index 1 and gives jpg. The upper bound keeps the index inside the table.
        const auto i = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(f)));
        dialog.setDefaultSuffix(SAVE_FILTERS[std::min(i, SAVE_FILTERS.size() - 1)].suffix);
    });
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void TBildForm::KopierenClick() {
    QGuiApplication::clipboard()->setImage(picture());
}

// Changes the bitmap in place and leaves the palette alone, so a second call restores the picture:
// 0x3050C0 becomes 0xCFAF3F and then 0x3050C0 again.
void TBildForm::InversClick() {
    // Every RGB value becomes its bitwise complement: black <-> white, blue <-> yellow.
    Bild->image().invertPixels(QImage::InvertRgb);
    Bild->update();
}

void TBildForm::Palette1Click() {
    // Cleared first, so that a flag still set from earlier cannot cause a repaint; after exec() it
    // tells whether the colours changed during this call.
    palette.F_CHG = false;
    farbForm.exec();
    update();
    if (palette.F_CHG) FORMPAINT();
}

void TBildForm::SymbolleisteClick() {
    const bool show = action(BildAction::Symbolleiste)->isChecked();
    // Equal values mean the toolbar is not yet in the wanted state. When it already is, returning
    // here keeps the height from being changed a second time; otherwise a 600 pixel high window
    // becomes 562 on hiding and 600 again on showing.
    if (show != Iconleiste->isHidden()) return;
    Iconleiste->setVisible(show);
    resize(width(), height() + (show ? TOOLBAR_TOGGLE_HEIGHT : -TOOLBAR_TOGGLE_HEIGHT));
}

void TBildForm::InhaltClick() {
    if (help) help();
}

// Keys that FormKeyDown does not claim go on to QDialog, which keeps its own handling such as
// Escape closing the window.
void TBildForm::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TBildForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F10) {
        // The key obeys the action's enabled state, yet counts as handled even when the palette is
        // disabled, so it never reaches QDialog.
        if (action(BildAction::Palette1)->isEnabled()) Palette1Click();
        return true;
    }
    if (key == Qt::Key_F11) {
        InversClick();
        return true;
    }
    // Ctrl alone (the keypad's "+" carries the keypad flag as well).
    if (key == COPY_KEY && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        KopierenClick();
        return true;
    }
    return false;
}

}  // namespace korvel::graphics

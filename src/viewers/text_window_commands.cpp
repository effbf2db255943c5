// Printing, saving, searching and the clipboard commands of the text window. They work on the
// text as shown, edits included; the Atari file and the disk image are never changed.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>

#include "lang/text_tables.h"
#include "platform/file_dialog.h"
#include "viewers/find_dialog.h"
#include "viewers/text_printer.h"
#include "viewers/text_save.h"
#include "viewers/text_window.h"

namespace korvel::viewers {

// Lines come back separated by a single "\n", whatever line ends the callers produce from it
// later.
QString TTextForm::plainText() const {
    return TextFeld->toPlainText();
}

void TTextForm::DruckenClick() {
    // Created at the first print and before askPrinter, which dereferences the pointer.
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!askPrinter()) return;
    PrintRequest request{textLines(plainText()), TextFeld->font(), windowTitle(),
                         action(TextAction::Titel)->isChecked()};
    printText(*printer, request, ctx.sprache());
}

bool TTextForm::askPrinter() {
    if (choosePrinter) return choosePrinter(*printer);
    QPrintDialog dialog(printer.get(), this);
    return dialog.exec() == QDialog::Accepted;
}

void TTextForm::SpeichernClick() {
    // An index outside ALISTE leads to an empty name for the proposal instead of a read beyond the
    // table.
    const int32_t I_AKT = ctx.ub.I_AKT;
    const std::string name = I_AKT >= 0 && I_AKT < disk::ALISTE_ROWS
                                 ? ctx.disk.ALISTE[static_cast<std::size_t>(I_AKT)].NAME
                                 : std::string();
    const auto path = askSavePath(QString::fromStdString(ctx.disk.STAMMPFAD),
                                  QString::fromStdString(proposedTextName(name)));
    if (!path) return;
    // The path goes over in the encoding of the file system, the text as UTF-8. An empty result
    // means that the file was written.
    const std::string error =
        saveTextFile(QFile::encodeName(*path).toStdString(), plainText().toStdString());
    if (!error.empty()) ctx.dialogs().message(error, platform::Icon::Error, platform::Buttons::Ok);
}

std::optional<QString> TTextForm::askSavePath(const QString& folder, const QString& name) {
    if (chooseSavePath) return chooseSavePath(folder, name);
    QFileDialog dialog(this);
    platform::inProgramLanguage(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter("Text (*.txt)");
    dialog.setDefaultSuffix("txt");
    dialog.setDirectory(folder);
    dialog.selectFile(QDir(folder).filePath(name));
    // An accepted dialog with no file counts as cancelled, which also keeps first() off an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

// The result of exec() is not looked at: what counts is the text the dialog holds afterwards, and
// an empty one starts no search.
void TTextForm::SuchenClick() {
    if (askSearchText) {
        searchState.SUCHTEXT = askSearchText();
    } else {
        FindForm->exec();
        searchState.SUCHTEXT = FindForm->SUCHTXT();
    }
    if (!searchState.SUCHTEXT.empty()) Suchen2();
}

void TTextForm::Suchen2() {
    const FoundText found = searchState.Suchen2(joinWithCrLf(plainText().toStdString()));
    if (found.P == 0) {
        ctx.dialogs().message(ctx.sprache().tx(lang::T_MSG_ROWS, 13), platform::Icon::Information,
                              platform::Buttons::Ok);
        return;
    }
    // selStart and selLength are used as document positions, where a line end counts as one
    // character. With the lines AB and CD, the C is at position 3 here but at index 4 in the
    // searched text, whose line ends have two characters.
    QTextCursor cursor(TextFeld->document());
    cursor.setPosition(found.selStart);
    cursor.setPosition(found.selStart + found.selLength, QTextCursor::KeepAnchor);
    TextFeld->setTextCursor(cursor);
    TextFeld->setFocus();
}

// The text area copies on Ctrl+C (and Ctrl+Ins) by itself, also while the Kopieren command
// is greyed: it claims those keys here and copies only when the command allows it.
bool TTextForm::eventFilter(QObject* watched, QEvent* event) {
    // One key press arrives twice. Accepting the ShortcutOverride stops Qt from treating the key
    // as a shortcut, so it comes back as a KeyPress, and only then is the text copied, once.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (watched != TextFeld || (!override && event->type() != QEvent::KeyPress))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Copy)) return QDialog::eventFilter(watched, event);
    event->accept();
    if (!override && action(TextAction::Kopieren)->isEnabled()) KopierenClick();
    // Ends the event here, so the text area does not copy by itself while the command is disabled.
    return true;
}

// Without a selection the clipboard keeps its content. The states are renewed afterwards because
// freshly copied text can make Einfuegen available.
void TTextForm::KopierenClick() {
    if (TextFeld->textCursor().hasSelection()) TextFeld->copy();
    COPYFREIGABE();
}

void TTextForm::AusschneidenClick() {
    if (TextFeld->textCursor().hasSelection()) TextFeld->cut();
    COPYFREIGABE();
}

void TTextForm::EinfuegenClick() {
    TextFeld->paste();
}

// textCursor() returns a copy, but it edits the same document. Without a selection nothing
// happens, and the clipboard is not touched.
void TTextForm::LoeschenClick() {
    TextFeld->textCursor().removeSelectedText();
}

}  // namespace korvel::viewers

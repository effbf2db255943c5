/*
 * Drives the sector editor window against a small disk image in a temporary folder, with scripted
 * answers in place of message boxes and the save dialog. Each test chooses a file or a disk sector
 * and then shows the window, which fills the grid. Edits go through the cell editor or straight to
 * EditFeldSetEditText and land in the model's copy of the sector; a separate command writes them
 * to the disk. Commands run to their end inside trigger(), so the answers they need must be queued
 * first. Closing after a write leads to the save dialog, whose proposals are recorded.
 */
#include "sector_editor/edit_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <filesystem>

#include "gui_app/main_window_fixture.h"
#include "sector_editor/byte_grid.h"
#include "sector_editor/editor_fixture.h"
#include "sector_editor/grid_layout.h"

namespace korvel::sector_editor {
namespace {

using test::DiskImageBuilder;
using A = EditAction;

// One application for the whole program, shared with the main-window tests.
QApplication& qapp() {
    // Qt allows one application object at a time, so these tests must not create their own.
    return test::application();
}

// The form is a member here while the disk and dialogs it was given belong to the base class, so
// it is destroyed before them.
struct EditFormTest : test::EditorFixture {
    std::unique_ptr<TEditForm> form;
    std::vector<QString> proposedNames;
    std::optional<QString> saveAnswer;

    void SetUp() override {
        // No widget can be created before the application exists.
        qapp();
        DiskImageBuilder image(720, 128);
        // A 128-byte sector carries 125 data bytes ahead of its link bytes, so 300 bytes fill
        // three sectors: 125 + 125 + 50.
        uint16_t first = image.addFile("HELLO", "TXT", std::string(300, 'h'));
        // Puts one byte without a printable character among the 'h' bytes (0x68), to be shown as
        // "?" in the character columns.
        image.sector(first)[2] = 0x9B;
        openImage(image, "hello.atr");
        form = std::make_unique<TEditForm>(disk, handover, dialogs, sprache);
        form->setImageName("hello.atr");
        // saveAnswer is read when the dialog would open, so a test may set it any time before
        // closing. Left empty, it acts as a cancelled dialog.
        form->setSavePathChooser([this](const QString& proposed) {
            proposedNames.push_back(proposed);
            return saveAnswer;
        });
    }
    void TearDown() override {
        // Closing after a write asks for a path, so this happens while the chooser's members still
        // exist.
        if (form->isVisible()) form->reject();
    }

    void openOnFile() {
        fileMode(rowOf("HELLO"));
        form->show();
    }
    QString cell(int row, int column) const { return form->grid()->item(row, column)->text(); }
    QString label(const char* name) const { return form->findChild<QLabel*>(name)->text(); }
    // Whether the focused widget claims a key before the window's shortcuts see it.
    static bool claims(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        // A new event starts out accepted. Without this, a widget that ignores the key would seem
        // to claim it.
        override.ignore();
        QApplication::sendEvent(w, &override);
        return override.isAccepted();
    }
    void type(QWidget* w, const QString& text) {
        for (QChar c : text) {
            // The key code is 0 because the line edit takes its input from the event's text. One
            // event per character lets the editor react between digits.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
};

TEST_F(EditFormTest, ShowsTheFileSectorWithItsStatus) {
    openOnFile();
    EXPECT_EQ(form->windowTitle(), "HELLO.ATR");
    EXPECT_GE(form->width(), 720);
    EXPECT_GE(form->height(), 410);
    // All 16 rows and 33 columns are visible without scrolling.
    ByteGrid* grid = form->grid();
    // The lower edge of the last row and the right edge of the last column must lie inside the
    // viewport.
    EXPECT_LE(grid->rowViewportPosition(15) + grid->rowHeight(15), grid->viewport()->height());
    EXPECT_LE(grid->columnViewportPosition(32) + grid->columnWidth(32), grid->viewport()->width());
    // Columns 0-15 are the hex cells, 16 is a gray separator and 17-32 hold the characters. Byte 2
    // is thus shown in columns 2 and 19.
    EXPECT_EQ(cell(0, 2), "9B");
    EXPECT_EQ(cell(0, 19), "?");
    EXPECT_EQ(cell(0, 0), "68");
    EXPECT_EQ(cell(0, 17), "h");
    // Row 7, column 15 is byte 7 * 16 + 15 = 127, the last one of the sector.
    EXPECT_EQ(cell(7, 15), hexCellText(disk.APUFFER[127]).c_str());
    EXPECT_EQ(cell(8, 0), "");  // rows 8-15 stay empty for 128-byte sectors
    EXPECT_FALSE(form->grid()->item(8, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(form->grid()->item(0, 16)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(form->grid()->item(0, 16)->background().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(label("F_Name"), "HELLO.TXT");
    EXPECT_EQ(label("F_Sek"), "1 von 3");
    EXPECT_EQ(label("D_Sek"), "$0004");
    EXPECT_EQ(label("Label3"), "Disk-Sek:");
    EXPECT_FALSE(form->action(A::GotoSektor)->isEnabled());
    EXPECT_TRUE(form->action(A::naechsterSektor)->isEnabled());
    // The window stands on the first of the three sectors, so there is a next one but no previous
    // one.
    EXPECT_FALSE(form->action(A::vorherigerSektor)->isEnabled());
}

TEST_F(EditFormTest, TypingIntoTheCellEditor) {
    openOnFile();
    form->grid()->setCurrentCell(0, 1);
    form->grid()->openCurrentEditor();
    QLineEdit* editor = form->grid()->cellDelegate()->activeEditor();
    ASSERT_NE(editor, nullptr);
    type(editor, "a");
    // A hex cell is taken over as a pair of digits; until the second arrives the byte keeps its
    // old value.
    EXPECT_EQ(form->model().sector()[1], 0x68);  // one digit changes nothing yet
    type(editor, "f");
    EXPECT_EQ(form->model().sector()[1], 0xAF);
    EXPECT_EQ(editor->text(), "AF");
    EXPECT_EQ(cell(0, 1), "AF");
    EXPECT_EQ(cell(0, 18), "?");
}

// Typed keys as the user types them: the first character of a character cell counts, and
// two digits always set a hex cell, also when its text is not selected (after a click).
TEST_F(EditFormTest, TypedCharactersAndDigitsAlwaysReachTheByte) {
    openOnFile();
    // Right after opening the keys go to the first cell's editor.
    QWidget* focused = form->focusWidget();
    // focusWidget() names the child that would receive the keys even if the window itself is not
    // active, which suits an offscreen run.
    ASSERT_EQ(focused, form->grid()->cellDelegate()->activeEditor());
    type(focused, "41");
    EXPECT_EQ(form->model().sector()[0], 0x41);
    form->grid()->setCurrentCell(0, 17 + 5);
    form->grid()->openCurrentEditor();
    QLineEdit* editor = form->grid()->cellDelegate()->activeEditor();
    ASSERT_NE(editor, nullptr);
    // The first character sets the byte to 0x41 and the other two are dropped, so both the hex
    // cell and the editor stay at "A".
    type(editor, "ABC");
    EXPECT_EQ(form->model().sector()[5], 0x41);
    EXPECT_EQ(cell(0, 5), "41");
    EXPECT_EQ(editor->text(), "A");

    form->grid()->setCurrentCell(0, 6);
    form->grid()->openCurrentEditor();
    editor = form->grid()->cellDelegate()->activeEditor();
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(1);  // the caret inside "68", nothing selected
    type(editor, "42");
    EXPECT_EQ(form->model().sector()[6], 0x42);
    type(editor, "7");  // the finished cell takes a new pair of digits
    type(editor, "e");
    EXPECT_EQ(form->model().sector()[6], 0x7E);
    EXPECT_EQ(cell(0, 17 + 6), "~");
}

TEST_F(EditFormTest, CellInputRules) {
    openOnFile();
    // The arguments are column, then row, the reverse of cell(). Input that is not a hex number
    // sets the byte to 00.
    form->EditFeldSetEditText(3, 0, "g1");
    EXPECT_EQ(form->model().sector()[3], 0x00);
    EXPECT_EQ(cell(0, 3), "00");
    // Column 20 is character column 3, so in row 1 this reaches byte 16 + 3. Of the two characters
    // only the first counts.
    form->EditFeldSetEditText(20, 1, "AB");
    EXPECT_EQ(form->model().sector()[16 + 3], 0x41);
    EXPECT_EQ(cell(1, 3), "41");
    EXPECT_EQ(cell(1, 20), "A");

    form->action(A::ASCIIEdit)->trigger();  // character input off
    EXPECT_FALSE(form->action(A::ASCIIEdit)->isChecked());
    // With character input off the byte keeps its 0x68; column 21 in row 1 would be byte 20.
    form->EditFeldSetEditText(21, 1, "Z");
    EXPECT_EQ(form->model().sector()[16 + 4], 0x68);
    // Row 9 begins at byte 144, past the end of the sector, so the input is ignored and the cell
    // stays empty.
    form->EditFeldSetEditText(0, 9, "FF");  // outside the 128-byte sector
    EXPECT_EQ(cell(9, 0), "");
    form->action(A::ASCIIEdit)->trigger();
}

TEST_F(EditFormTest, AfterWritingTheGridShowsWhatWasWritten) {
    openOnFile();
    const QString oldLink = cell(7, 13);  // byte 125, the first link byte
    // Edits a link byte on purpose. The old value returns after the write, so the grid has to be
    // refilled from the written sector and not left showing the input.
    form->EditFeldSetEditText(13, 7, "FC");
    dialogs.answers.push_back(platform::Answer::Yes);
    form->action(A::Sektorschreiben)->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(cell(7, 13), oldLink);
}

TEST_F(EditFormTest, CellEditorLeavesTheWindowShortcutsAlone) {
    openOnFile();
    form->grid()->openCurrentEditor();
    QLineEdit* editor = form->grid()->cellDelegate()->activeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(form->action(A::Wiederherstellen)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(form->action(A::vorherigerSektor)->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_FALSE(claims(editor, Qt::Key_Z, Qt::ControlModifier));  // restore, not the editor's undo
    EXPECT_FALSE(claims(editor, Qt::Key_V, Qt::ControlModifier));
    // The counter-check: a plain line edit does claim Ctrl+Z, so the two results above come from
    // the cell editor and not from the helper.
    QLineEdit plain;
    EXPECT_TRUE(claims(&plain, Qt::Key_Z, Qt::ControlModifier));  // what a plain editor would do
}

TEST_F(EditFormTest, ToolbarToggleKeepsTheGridHeight) {
    openOnFile();
    const int height = form->height();
    form->action(A::Symbolleiste)->trigger();
    EXPECT_TRUE(form->toolbar()->isHidden());
    // Window and toolbar shrink and grow together by 38 pixels, which leaves the grid its height.
    EXPECT_EQ(form->height(), height - 38);
    form->action(A::Symbolleiste)->trigger();
    EXPECT_FALSE(form->toolbar()->isHidden());
    EXPECT_EQ(form->height(), height);
}

TEST_F(EditFormTest, SaveDialogOnlyAfterAWrite) {
    openOnFile();
    // Nothing has been written yet, so closing must not ask for a file name.
    form->reject();
    EXPECT_TRUE(proposedNames.empty());
    EXPECT_EQ(cell(0, 0), "");  // cleared on closing

    // The file chosen before is still selected, so showing the window again fills the cleared
    // grid.
    form->show();
    form->EditFeldSetEditText(0, 0, "41");
    dialogs.answers.push_back(platform::Answer::Yes);
    form->action(A::Sektorschreiben)->trigger();
    saveAnswer = QString::fromStdString((folder.path() / "Copy.Atr").string());
    form->action(A::Schliessen)->trigger();
    ASSERT_EQ(proposedNames.size(), 1u);
    // The proposal is the image's own name in the folder it was opened from; the user's answer may
    // differ from it.
    EXPECT_EQ(proposedNames[0], QString::fromStdString((folder.path() / "hello.atr").string()));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Copy.Atr"));
    // 720 sectors of 128 bytes are 92160, plus the 16-byte ATR header.
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "Copy.Atr"), 92176u);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditFormTest, AFailedSaveOffersTheDialogAgain) {
    openOnFile();
    form->EditFeldSetEditText(0, 0, "41");
    dialogs.answers.push_back(platform::Answer::Yes);
    form->action(A::Sektorschreiben)->trigger();
    const QString missing = QString::fromStdString((folder.path() / "gone" / "x.atr").string());
    const QString good = QString::fromStdString((folder.path() / "saved.atr").string());
    // Taken from the front, one for each time the dialog is asked: first a path in a folder that
    // does not exist, then a usable one.
    std::vector<std::optional<QString>> answers = {missing, good};
    form->setSavePathChooser([&](const QString& proposed) {
        proposedNames.push_back(proposed);
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    // The write above has already used the message list, so only the growth from here on is
    // compared.
    const std::size_t messagesBefore = dialogs.messages.size();
    form->action(A::Schliessen)->trigger();
    ASSERT_EQ(proposedNames.size(), 2u);
    EXPECT_EQ(proposedNames[1], missing);                    // the failed choice is proposed again
    EXPECT_EQ(dialogs.messages.size(), messagesBefore + 1);  // the failure was reported
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "saved.atr"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditFormTest, DiskModeCommandsAndEnglishTexts) {
    sprache.SPX = 2;
    // The sector is given in hex: 2d0 is 720, the last one of this image. That is why stepping up
    // is disabled and stepping down is not.
    diskMode("2d0");
    form->show();
    EXPECT_EQ(label("D_Sek"), "$02D0");
    EXPECT_EQ(label("F_Sek"), "---");
    EXPECT_EQ(label("Label6"), "next logical sector:");
    auto* inc = form->toolbar()->findChild<QWidget*>("IncButton");
    ASSERT_NE(inc, nullptr);
    EXPECT_FALSE(inc->isEnabled());
    EXPECT_TRUE(form->action(A::DekrementSektor)->isEnabled());
    EXPECT_FALSE(form->action(A::naechsterSektor)->isEnabled());
    EXPECT_EQ(form->action(A::Schliessen)->text(), "Close");
    EXPECT_EQ(form->action(A::Schliessen)->toolTip(), "Quit sector editor modul");
    EXPECT_EQ(form->action(A::Schliessen)->shortcut(), QKeySequence("Ctrl+Q"));
    // The menu is found by its object name, which stays the same while its title follows the
    // language.
    EXPECT_EQ(form->findChild<QMenu*>("Bearbeiten")->title(), "Edit");
    form->action(A::DekrementSektor)->trigger();
    EXPECT_EQ(label("D_Sek"), "$02CF");
    // At sector 719 there is a higher one again, so the button must have been updated by the step.
    EXPECT_TRUE(inc->isEnabled());
}

}  // namespace
}  // namespace korvel::sector_editor

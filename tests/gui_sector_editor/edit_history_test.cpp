// The sector editor's undo and redo of byte edits, and the list of sectors the working copy
// changed against the image before it is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "gui_app/main_window_fixture.h"
#include "sector_editor/byte_grid.h"
#include "sector_editor/edit_form.h"
#include "sector_editor/editor_fixture.h"

namespace korvel::sector_editor {
namespace {

// Each test gets its own form on a one-file image, opened in file mode on HELLO.TXT.
struct EditHistoryTest : test::EditorFixture {
    std::unique_ptr<TEditForm> form;

    void SetUp() override {
        test::application();
        // The file is filled with 'h', which is 0x68, so an untouched cell reads "68". 300 bytes
        // do not fit into one 128-byte sector, which gives naechsterSektor a sector to move to.
        test::DiskImageBuilder image(720, 128);
        image.addFile("HELLO", "TXT", std::string(300, 'h'));
        openImage(image, "hello.atr");
        form = std::make_unique<TEditForm>(disk, handover, dialogs, sprache);
        form->setImageName("hello.atr");
        form->setSavePathChooser([](const QString&) { return std::nullopt; });
        fileMode(rowOf("HELLO"));
        form->show();
    }
    void TearDown() override {
        if (form->isVisible()) form->reject();
    }
    // Row comes first here, while EditFeldSetEditText takes the column first: the edit at (1, 0)
    // is read back with cell(0, 1).
    QString cell(int row, int column) const { return form->grid()->item(row, column)->text(); }
    void key(int k, Qt::KeyboardModifiers m) {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QKeyEvent release(QEvent::KeyRelease, k, m);
        QApplication::sendEvent(form.get(), &press);
        QApplication::sendEvent(form.get(), &release);
    }
};

TEST_F(EditHistoryTest, UndoAndRedoStepThroughTheEdits) {
    EXPECT_FALSE(form->undoAction()->isEnabled());
    EXPECT_EQ(form->redoAction()->shortcut(), QKeySequence("Ctrl+Y"));
    form->EditFeldSetEditText(0, 0, "41");
    form->EditFeldSetEditText(1, 0, "42");
    EXPECT_TRUE(form->undoAction()->isEnabled());
    form->undoAction()->trigger();
    // Undo takes back the newest edit first, so the second byte returns to 'h' while the first
    // keeps its 41.
    EXPECT_EQ(cell(0, 1), "68");
    EXPECT_EQ(cell(0, 0), "41");
    EXPECT_TRUE(form->redoAction()->isEnabled());
    form->undoAction()->trigger();
    EXPECT_EQ(cell(0, 0), "68");
    EXPECT_FALSE(form->undoAction()->isEnabled());
    form->redoAction()->trigger();
    form->redoAction()->trigger();
    EXPECT_EQ(cell(0, 0), "41");
    EXPECT_EQ(cell(0, 1), "42");
    // Restoring the sector is one step too; a new edit ends what could be redone.
    form->action(EditAction::Wiederherstellen)->trigger();
    // The restore reverted both edited bytes. The single undo that follows brings back 42, which
    // shows that it was recorded as one step and not as one per byte.
    EXPECT_EQ(cell(0, 0), "68");
    form->undoAction()->trigger();
    EXPECT_EQ(cell(0, 1), "42");
    // Takes back the 42 as well, so there are steps to redo when the edit of the third byte
    // discards them.
    form->undoAction()->trigger();
    form->EditFeldSetEditText(2, 0, "43");
    EXPECT_FALSE(form->redoAction()->isEnabled());
    // Another sector starts afresh.
    form->action(EditAction::naechsterSektor)->trigger();
    EXPECT_FALSE(form->undoAction()->isEnabled());
}

TEST_F(EditHistoryTest, ListsTheSectorsTheWorkingCopyChanged) {
    form->changesAction()->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Keine Sektoren geändert.");
    form->EditFeldSetEditText(0, 0, "41");
    // The write asks for confirmation, so the answer has to be queued before the action is
    // triggered.
    dialogs.answers.push_back(platform::Answer::Yes);
    form->action(EditAction::Sektorschreiben)->trigger();
    // The number is taken from the model, so the test does not depend on where the image builder
    // places the file.
    const int32_t written = form->model().SEK_NR;
    EXPECT_EQ(form->changedSectors(), std::vector<int32_t>{written});
    form->changesAction()->trigger();
    EXPECT_EQ(dialogs.messages.back().text,
              "1 Sektoren weichen vom Image ab:\n" + std::to_string(written));
}

}  // namespace
}  // namespace korvel::sector_editor

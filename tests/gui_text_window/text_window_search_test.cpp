/*
 * Drives the text window's search and its clipboard commands on README.DOC, whose three lines hold
 * "ATARI", "Atari" and "atari". Most searches go through a scripted asker that returns the text in
 * typed, and the result is read from the text area's selection; one test removes the asker and
 * operates the real find dialog. The search text and position belong to the form and carry over
 * from one opening to the next, so the order of calls within a test matters. The clipboard is
 * shared by the whole application, which is why its test sets the contents first.
 */
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <memory>

#include "text_window_fixture.h"
#include "viewers/find_dialog.h"

namespace korvel::test {
namespace {

using A = viewers::TextAction;

struct SearchTest : TextWindowTest {
    std::string typed;  // what the scripted find dialog returns

    void SetUp() override {
        // The base creates the form, so it must run before the asker can be set on it.
        TextWindowTest::SetUp();
        // The asker reads typed when the search asks and not now, so find() can change the text
        // for each search.
        form->setSearchTextAsker([this] { return typed; });
    }
    QString selected() const { return form->textArea()->textCursor().selectedText(); }
    void find(const std::string& text) {
        typed = text;
        action(A::Suchen)->trigger();
    }
    // Ctrl+C as the keyboard delivers it to the text area (shortcuts are looked up first).
    void pressCtrlC() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
        QApplication::sendEvent(form->textArea(), &press);
    }
    std::size_t noFinds() const {
        // Counts over the whole test, as the message list is not emptied; each comparison adds 0
        // or 1.
        std::size_t n = 0;
        for (const auto& m : f.dialogs.messages)
            n += m.text == "keine (weiteren) Funde" && m.icon == platform::Icon::Information;
        return n;
    }
};

TEST_F(SearchTest, ContinuesThroughAllMatchesThenStartsOver) {
    open(0, "README.DOC");
    find("atari");
    EXPECT_EQ(selected(), "ATARI");
    // "THE " takes up positions 0 to 3. Case is ignored, since "atari" finds "ATARI".
    EXPECT_EQ(form->textArea()->textCursor().selectionStart(), 4);
    action(A::Weiter)->trigger();
    EXPECT_EQ(selected(), "Atari");
    action(A::Weiter)->trigger();
    EXPECT_EQ(selected(), "atari");
    EXPECT_EQ(noFinds(), 0u);
    // No fourth match exists, so this call reports it. The next one starts again at the top and
    // adds no message, hence the count stays at 1.
    action(A::Weiter)->trigger();
    EXPECT_EQ(noFinds(), 1u);
    action(A::Weiter)->trigger();
    EXPECT_EQ(noFinds(), 1u);
    EXPECT_EQ(selected(), "ATARI");
}

TEST_F(SearchTest, SelectionCountsCharactersNotBytes) {
    open(0, "README.DOC");
    // "Atari" starts at character 16 but at byte 19, because ü, ß and Ä take two bytes each in
    // UTF-8. A byte offset used as a cursor position would select from the "r" onwards.
    form->textArea()->setPlainText(
        QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                          "e\n\xC3\x84RGER mit Atari"));
    find("atari");
    EXPECT_EQ(selected(), "Atari");
    find("\xC3\xA4");  // ä does not find Ä
    EXPECT_EQ(noFinds(), 1u);
}

TEST_F(SearchTest, NewTextStartsAtTheTopAndTheStateOutlivesTheWindow) {
    open(0, "README.DOC");
    find("atari");
    action(A::Weiter)->trigger();  // second line
    find("the");
    EXPECT_EQ(form->textArea()->textCursor().selectionStart(), 0);
    // A changed text searches from the top again, so the first match is the current one when the
    // window is reopened.
    find("atari");
    open(0, "README.DOC");
    action(A::Weiter)->trigger();  // continues after the first match of the last opening
    EXPECT_EQ(selected(), "Atari");
}

TEST_F(SearchTest, RealFindDialogConfirmsAndCancels) {
    // Without an asker the form falls back to its own find dialog.
    form->setSearchTextAsker(nullptr);
    open(0, "README.DOC");
    viewers::TFindForm* dialog = form->findForm();
    // Queued before the trigger, because the action blocks while the dialog is open; the step then
    // runs from the dialog's event loop.
    QTimer::singleShot(0, dialog, [dialog] {
        EXPECT_EQ(dialog->windowTitle(), "Textsuche");
        EXPECT_EQ(dialog->geometry(), QRect(200, 50, 286, 103));
        EXPECT_FALSE(dialog->findButton()->isEnabled());
        dialog->editFind()->setText("atari");
        EXPECT_TRUE(dialog->findButton()->isEnabled());
        dialog->findButton()->click();
    });
    action(A::Suchen)->trigger();
    EXPECT_EQ(selected(), "ATARI");
    QTimer::singleShot(0, dialog, [dialog] {
        EXPECT_EQ(dialog->editFind()->text(), "");  // emptied on every activation
        dialog->editFind()->setText("800");
        dialog->cancelButton()->click();
    });
    action(A::Suchen)->trigger();  // cancel repeats the remembered text, after its last match
    // The typed "800" is dropped on cancel. The search goes on with "atari" after the match at
    // position 4 and so reaches the second line.
    EXPECT_EQ(dialog->SUCHTXT(), "atari");
    EXPECT_EQ(selected(), "Atari");
}

TEST_F(SearchTest, ClipboardCommandsFollowEditingAndTheClipboard) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("copied elsewhere");
    open(0, "README.DOC");
    EXPECT_EQ(clipboard->text(), "copied elsewhere");  // opening leaves the clipboard alone
    // All four stay disabled as long as editing is not allowed, even though the clipboard already
    // holds text.
    for (A id : {A::Kopieren, A::Ausschneiden, A::Loeschen, A::Einfuegen})
        EXPECT_FALSE(action(id)->isEnabled());
    form->textArea()->selectAll();
    pressCtrlC();
    EXPECT_EQ(clipboard->text(), "copied elsewhere");  // copying is not allowed yet
    // The caller owns the returned menu, so the smart pointer deletes it.
    std::unique_ptr<QMenu> menu(form->contextMenu());  // nor from the text area's menu
    ASSERT_EQ(menu->actions().size(), 4);
    for (QAction* item : menu->actions())
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    action(A::Edit)->trigger();
    EXPECT_FALSE(form->textArea()->isReadOnly());
    for (A id : {A::Kopieren, A::Ausschneiden, A::Loeschen, A::Einfuegen})
        EXPECT_TRUE(action(id)->isEnabled());
    // An empty clipboard disables pasting alone; copying does not depend on it.
    clipboard->clear();
    EXPECT_FALSE(action(A::Einfuegen)->isEnabled());
    EXPECT_TRUE(action(A::Kopieren)->isEnabled());

    open(0, "README.DOC");  // editing stays allowed for the next opening
    EXPECT_TRUE(action(A::Edit)->isChecked());
    EXPECT_FALSE(form->textArea()->isReadOnly());
    // The match is left selected, and that selection is what the copy and the cut below work on.
    find("atari");
    pressCtrlC();
    EXPECT_EQ(clipboard->text(), "ATARI");
    EXPECT_TRUE(action(A::Einfuegen)->isEnabled());
    action(A::Ausschneiden)->trigger();
    // Only the word is cut; the blanks on both sides of it remain, hence two in a row.
    EXPECT_EQ(form->textArea()->document()->firstBlock().text(), "THE  800");
    form->textArea()->moveCursor(QTextCursor::End);
    action(A::Einfuegen)->trigger();
    EXPECT_TRUE(text().endsWith("the atariATARI"));
    find("800");
    action(A::Loeschen)->trigger();
    EXPECT_EQ(form->textArea()->document()->firstBlock().text(), "THE  ");
    action(A::Edit)->trigger();
    EXPECT_TRUE(form->textArea()->isReadOnly());
    // The clipboard still holds the cut text, so it is the end of editing that disables pasting
    // here.
    EXPECT_FALSE(action(A::Einfuegen)->isEnabled());
}

}  // namespace
}  // namespace korvel::test

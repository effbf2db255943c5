// The collection search of the main window: building the catalogue on first use, the matches,
// and a double-click that selects the image and the file as the user's own clicks would.
#include "app/catalogue_dialog.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "main_window_fixture.h"
#include "support/basic_tokenizer.h"

namespace korvel::test {
namespace {

// Drives the collection search through the real main window, over one image in a subfolder and one
// at the top of the disks folder. SetUp only writes the images; each test then picks the language
// and starts the program itself. The dialog is modal, so withSearch queues the test's steps before
// opening it, and searchFor types and clicks as a user would. The yes/no question about building
// the index goes to the scripted dialogs of the base fixture, whose answers must be set before the
// search runs.
class CatalogueDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        DiskImageBuilder a;
        a.addFile("README", "TXT", std::string("HELLO\x9b"));
        const int32_t games = a.addDirectory("GAMES");
        // The file is stored as tokenized BASIC inside GAMES, so finding it by its PRINT text
        // covers both the subdirectory and the listing of a program.
        a.addFile("SNAKE", "BAS", tokenizeBasic({"10 PRINT \"HIGH SCORE\""}),
                  FileOptions().inDir(games).mydos());
        std::filesystem::create_directories(disks.path() / "more");
        a.writeAtr(disks.path() / "more", "ARCADE.ATR");
        DiskImageBuilder b;
        b.addFile("NOTES", "TXT", std::string("NOTHING HERE\x9b"));
        b.writeAtr(disks.path(), "OTHER.ATR");
    }

    // Runs `steps` on the search dialog while it is open, then opens it from its menu item.
    void withSearch(const std::function<void(app::CatalogueDialog&)>& steps) {
        // Queued before the menu item is triggered, because trigger() does not return while the
        // modal dialog is open; the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [steps] {
            auto* dialog = qobject_cast<app::CatalogueDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
            // A dialog left open would keep trigger() from returning and hang the test. A
            // double-click on a match may have closed it already, hence the check.
            if (dialog->isVisible()) dialog->reject();
        });
        window->catalogueAction()->trigger();
    }

    static void searchFor(app::CatalogueDialog& d, const QString& text) {
        d.Query->setText(text);
        d.SearchButton->click();
    }

    static QStringList row(const QTableWidget* t, int r) {
        return {t->item(r, 0)->text(), t->item(r, 1)->text(), t->item(r, 2)->text()};
    }
};

TEST_F(CatalogueDialogTest, BuildsTheCatalogueOnAskingAndSelectsTheChosenFile) {
    configureDisks("en");
    startProgram();
    EXPECT_EQ(window->catalogueAction()->text(), "Search collection …");
    EXPECT_TRUE(
        window->menuBar()->actions().at(0)->menu()->actions().contains(window->catalogueAction()));
    dialogs.answers = {platform::Answer::Yes};
    withSearch([this](app::CatalogueDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Search collection");
        // Typed in lower case while the program holds HIGH SCORE, so the match must ignore case.
        searchFor(d, "high score");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text,
                  "There is no collection index for this folder yet. Build one now?");
        ASSERT_EQ(d.Results->rowCount(), 1);
        const std::string image = (disks.path() / "more" / "ARCADE.ATR").string();
        EXPECT_EQ(row(d.Results, 0), (QStringList{QString::fromStdString(image), "GAMES>SNAKE.BAS",
                                                  d.Results->item(0, 2)->text()}));
        EXPECT_EQ(d.StatusLabel->text(), "Matches: 1");
        // The signal is emitted directly for row 0, in place of a real mouse double-click.
        emit d.Results->cellDoubleClicked(0, 1);
    });
    EXPECT_TRUE(std::filesystem::exists(disks.path() / "korvel-index.sqlite"));
    // The image's folder is listed, the image open in the subdirectory, the file selected.
    EXPECT_EQ(programm().LabelPcDirectory, (disks.path() / "more").string());
    EXPECT_EQ(programm().LabelPcFile, "ARCADE.ATR");
    // Checked before currentItem() is used below, which would be null without a selected row.
    ASSERT_GE(window->AtariList->currentRow(), 0);
    EXPECT_TRUE(window->AtariList->currentItem()->text().startsWith("SNAKE   .BAS"));
    EXPECT_TRUE(window->action(app::Act::Basic)->isEnabled());
}

TEST_F(CatalogueDialogTest, DecliningLeavesNoCatalogueAndGermanTextsShow) {
    configureDisks("de");
    startProgram();
    EXPECT_EQ(window->catalogueAction()->text(), "Sammlung durchsuchen …");
    withSearch([](app::CatalogueDialog& d) {
        EXPECT_EQ(d.SearchButton->text(), "Suchen");
        // No answer is scripted, so the offer to build the index is not accepted, and the search
        // ends without matches and without an index file.
        searchFor(d, "snake");
        EXPECT_EQ(d.Results->rowCount(), 0);
        EXPECT_EQ(d.StatusLabel->text(), "Keine Treffer");
    });
    EXPECT_FALSE(std::filesystem::exists(disks.path() / "korvel-index.sqlite"));
}

TEST_F(CatalogueDialogTest, AnExistingCatalogueIsBroughtUpToDateBeforeTheSearch) {
    configureDisks("en");
    startProgram();
    dialogs.answers = {platform::Answer::Yes};
    // This first search serves to build the index while LATE.ATR does not exist yet.
    withSearch([](app::CatalogueDialog& d) { searchFor(d, "nothing"); });
    DiskImageBuilder c;
    c.addFile("LATE", "TXT", std::string("ARRIVED LATER\x9b"));
    c.writeAtr(disks.path(), "LATE.ATR");
    withSearch([](app::CatalogueDialog& d) {
        // The star matches word beginnings: LATE in the name and LATER in the text both fit, yet
        // one row is expected for the file.
        searchFor(d, "late*");
        ASSERT_EQ(d.Results->rowCount(), 1);
        EXPECT_EQ(d.Results->item(0, 1)->text(), "LATE.TXT");
    });
    EXPECT_EQ(dialogs.messages.size(), 1u);  // asked only the first time
}

}  // namespace
}  // namespace korvel::test

// The settings dialog with the language switch, and the about box.
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "app/about_box.h"
#include "app/settings_dialog.h"
#include "app/window_registry.h"
#include "main_window_fixture.h"

namespace korvel::test {
namespace {

// Drives the settings dialog and the about box through the main window's own menu actions. SetUp
// starts the program and then attaches the standard windows, so the actions open real dialogs.
// Those dialogs are modal, so a test queues its steps on a zero timer before it triggers the
// action, and the steps run inside the dialog's event loop. Results are read afterwards from
// programm() and from the main window's texts.
class SettingsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        startProgram();
        app::attachStandardWindows(*window);
    }

    // Runs `steps` on the settings dialog while it is open, then opens it from the menu.
    void withSettings(const std::function<void(app::TCfgForm&)>& steps) {
        // The timer must be queued before trigger(), which returns only once the dialog is closed.
        QTimer::singleShot(0, [steps] {
            auto* dialog = qobject_cast<app::TCfgForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Focus moves between edits only in the active window, and the extension test depends
            // on an edit losing focus.
            QApplication::setActiveWindow(dialog);
            steps(*dialog);
            // Steps that leave the dialog open would otherwise keep trigger() from returning.
            if (dialog->isVisible()) dialog->reject();
        });
        window->action(app::Act::Settings)->trigger();
    }

    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // it is emitted by hand.
    static void choose(app::TCfgForm& d, int item) {
        d.ComboBox1->setCurrentIndex(item);
        emit d.ComboBox1->activated(item);
    }
};

// Qt's stock buttons (message boxes, file and font dialogs) speak the program's language.
QString qtCancel() {
    // Without an installed translation translate() returns the source text, here "Cancel".
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST_F(SettingsTest, EnglishAppliesAtOnceAndCancelKeepsGerman) {
    EXPECT_EQ(qtCancel(), "Abbrechen");
    window->SortTabSet->setCurrentIndex(2);
    withSettings([](app::TCfgForm& d) {
        EXPECT_EQ(d.windowTitle(), "Allgem. Einstellungen");
        EXPECT_EQ(d.ComboBox1->currentText(), "Deutsch");
        choose(d, 1);
        d.AbbrButton->click();
    });
    EXPECT_EQ(window->menuBar()->actions().at(0)->text(), "Datei");
    EXPECT_EQ(programm().sprache.SPRACHE, "de");

    // Opening the dialog a second time shows that the cancelled choice was not kept in the combo
    // box either.
    withSettings([](app::TCfgForm& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), "Deutsch");  // the cancelled choice is gone
        choose(d, 1);
        d.OkButton->click();
    });
    EXPECT_EQ(programm().sprache.SPRACHE, "en");
    EXPECT_EQ(qtCancel(), "Cancel");
    EXPECT_EQ(window->menuBar()->actions().at(0)->text(), "File");
    EXPECT_EQ(window->action(app::Act::Picture)->text(), "Show picture");
    EXPECT_EQ(window->SortTabSet->tabText(1), "name");
    EXPECT_EQ(window->SortTabSet->currentIndex(), 2);
    withSettings([](app::TCfgForm& d) {
        EXPECT_EQ(d.windowTitle(), "General settings");
        EXPECT_EQ(d.AbbrButton->text(), "Cancel");
        EXPECT_EQ(d.ComboBox1->currentText(), "English");
    });
}

TEST_F(SettingsTest, ExtensionListsAreUpperCasedAndCutAt40) {
    const disk::ExtensionLists before = programm().disk.EXT;
    withSettings([](app::TCfgForm& d) {
        d.PicEdit->setFocus();
        d.PicEdit->setText("mic,pic,gr9,ä");
        // Moving the focus away is what turns the text of PicEdit into upper case.
        d.TxtEdit->setFocus();
        EXPECT_EQ(d.PicEdit->text(), "MIC,PIC,GR9,Ä");
        d.FntEdit->setText(QString(45, 'f'));
        d.OkButton->click();  // OK takes the lists in upper case even without leaving the edit
    });
    EXPECT_EQ(programm().disk.EXT.EXT_PIC, "MIC,PIC,GR9,Ä");
    EXPECT_EQ(programm().disk.EXT.EXT_FNT, std::string(40, 'F'));
    EXPECT_EQ(programm().disk.EXT.EXT_TXT, before.EXT_TXT);
    EXPECT_EQ(programm().disk.EXT.EXT_BAS, before.EXT_BAS);
    withSettings([](app::TCfgForm& d) {
        EXPECT_EQ(d.FntEdit->text(), QString(40, 'F'));
        EXPECT_EQ(d.Label8->text(), "BAS");
    });
}

// Only a choice in the combo box may replace the code: "fr" survives OK, while the menu stays
// German.
TEST_F(SettingsTest, OkWithoutChangesKeepsAnUnknownLanguageCode) {
    programm().sprache.SPRACHE = "fr";
    withSettings([](app::TCfgForm& d) { d.OkButton->click(); });
    EXPECT_EQ(programm().sprache.SPRACHE, "fr");
    EXPECT_EQ(window->menuBar()->actions().at(0)->text(), "Datei");
}

TEST_F(SettingsTest, AboutBoxOpensAt200And100AndEscCloses) {
    // The box must appear at 200, 100 wherever the main window stands.
    window->move(400, 300);
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<app::TInfoForm*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Shows that the steps ran at all; if no box opened, the checks in here could be passed
        // over.
        seen = true;
        EXPECT_EQ(box->geometry(), QRect(200, 100, 340, 190));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    window->action(app::Act::Info)->trigger();
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace korvel::test

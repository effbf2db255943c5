// Start-up, the configuration file, the activation refresh and shutting down.
#include <QMenuBar>
#include <QTabBar>
#include <csignal>

#include "app/termination_signals.h"
#include "main_window_fixture.h"

namespace korvel::test {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// Starts the program against a prepared start folder and compares its window, its messages and its
// files with what is expected. A test that needs a configuration file writes it before
// startProgram(), because the program reads it while starting. Answers to questions are queued
// before the action that asks them, and the messages shown are collected in `dialogs`. The working
// copy atari.tmp in the start folder appears when an image is opened and has to be gone once the
// window is closed, whichever way that happens.
TEST_F(MainWindowTest, FirstStartWritesTheDefaultsAndListsNothing) {
    auto& w = startProgram();
    EXPECT_EQ(readFile(configFile()), configText("", "de"));
    EXPECT_EQ(w.windowTitle(), "KORVEL 4.2.4");
    EXPECT_EQ(w.LabelPcDirectory->text().toStdString(), start.str());
    EXPECT_EQ(w.PcList->count(), 0);
    EXPECT_EQ(w.Edit1->text(), "155");
    EXPECT_EQ(programm().disk.EOLC, 155);
    EXPECT_TRUE(enabledCommands().empty());
    EXPECT_EQ(w.menuBar()->actions().at(0)->text(), "Datei");
    EXPECT_TRUE(dialogs.messages.empty());
}

// 1024 x 768 at scale factor 2 leaves 512 x 384 (less a panel), 1280 x 900 leaves 640 x 450:
// the window opens within the screen and every control of it can be reached; the file-class
// field shows its longest text whole.
TEST_F(MainWindowTest, ASmallScreenKeepsEveryControlOnIt) {
    configureDisks();
    auto& w = startProgram();
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(w.pos(), QPoint(20, 20));
    // The second area begins at y = 24, below the panel: 384 - 24 leaves 360 rows.
    for (const QRect area : {QRect(0, 0, 640, 450), QRect(0, 24, 512, 360)}) {
        SCOPED_TRACE(area.height());
        w.fitTo(area);
        // Lets the layout settle before positions and sizes are read.
        QApplication::processEvents();
        const QRect window(w.pos(), w.size());
        // size() does not count the window frame, so 8 pixels at the right and 32 at the bottom
        // are added. The window itself may therefore be at most 632 x 418 in the first area and
        // 504 x 328 in the second.
        EXPECT_TRUE(area.contains(window.adjusted(0, 0, 8, 32)))
            << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
        // A layout that needs more than the area would keep the window from shrinking to it.
        EXPECT_LE(w.minimumSizeHint().width(), area.width());
        EXPECT_LE(w.minimumSizeHint().height(), area.height());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.LabelPcDirectory, w.LabelPcFile, w.LabelSekLn, w.StaticFree, w.LabelFree,
                 w.PcList, w.AtariList, w.SortTabSet, w.LabelAtariFile, w.LabelFileTyp,
                 w.StaticText[7], w.Edit1}) {
            // Controls may be nested, so their origin is mapped to the window; their own pos()
            // counts from the parent. A control squeezed to zero width or height fails as well.
            const QRect r(control->mapTo(&w, QPoint()), control->size());
            EXPECT_TRUE(QRect(QPoint(), w.size()).contains(r) && r.width() > 0 && r.height() > 0)
                << control->objectName().toStdString() << " " << r.x() << "," << r.y() << " "
                << r.width() << "x" << r.height();
        }
    }
    QFont bold = w.LabelFileTyp->font();
    // The text must fit with 4 pixels to spare, measured in the label's own font.
    EXPECT_GE(w.LabelFileTyp->contentsRect().width() - 4,
              QFontMetrics(bold).horizontalAdvance("Atari-Basic-File"));
}

TEST_F(MainWindowTest, StoredFolderIsListedWithItsFirstRowSelected) {
    DiskImageBuilder(720, 128).writeAtr(disks.path(), "B.ATR");
    DiskImageBuilder(720, 128).writeXfd(disks.path(), "A.XFD");
    std::filesystem::create_directory(disks.path() / "GAMES");
    configureDisks();
    auto& w = startProgram();
    EXPECT_EQ(w.LabelPcDirectory->text().toStdString(), disks.str());
    ASSERT_EQ(w.PcList->count(), 4);
    EXPECT_EQ(w.PcList->item(0)->text(), "[..]");
    EXPECT_EQ(w.PcList->item(1)->text(), "[GAMES]");
    // 720 sectors of 128 bytes make 92160 bytes, and the ATR header adds 16; the XFD image below
    // has no header. B.ATR stands before A.XFD, so the rows are not ordered by name alone.
    EXPECT_EQ(w.PcList->item(2)->text(), "B.ATR                92176");
    EXPECT_EQ(w.PcList->item(3)->text(), "A.XFD                92160");
    EXPECT_EQ(w.PcList->currentRow(), 0);
    EXPECT_TRUE(w.PcList->hasFocus());
}

// A stored folder that no longer exists is dropped, so quitting replaces it in the file with an
// empty line.
TEST_F(MainWindowTest, DeletedFolderWarnsOnceAndQuitStoresAnEmptyLine) {
    std::ofstream(configFile(), std::ios::binary) << configText(start.str() + "/gone/", "de");
    auto& w = startProgram();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Arbeitsverzeichnis wurde nicht gefunden");
    EXPECT_EQ(dialogs.messages[0].icon, Icon::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::Ok);
    EXPECT_TRUE(w.LabelPcDirectory->text().isEmpty());
    // A second activation, as when the user returns to the window, must not repeat the warning.
    w.FormActivate();
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // The question is asked inside trigger(), so its answer has to be waiting already.
    dialogs.answers.push_back(Answer::Yes);
    w.action(app::Act::Quit)->trigger();
    EXPECT_EQ(dialogs.messages.back().text, "Programm wirklich beenden?");
    EXPECT_EQ(dialogs.messages.back().buttons, Buttons::YesNo);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readFile(configFile()), configText("", "de"));
}

// The warning about a vanished folder comes after the texts of the language are applied.
TEST_F(MainWindowTest, DeletedFolderWarningSitsOverATranslatedWindow) {
    std::ofstream(configFile(), std::ios::binary) << configText(start.str() + "/gone/", "en");
    QString menuBehind, captionBehind;
    // Runs while the warning is on screen, before startProgram() has returned, so it reads the
    // fixture's `window`. Both strings stay empty if no message is shown, and the checks below
    // then fail.
    dialogs.whileShown = [&](const ShownMessage&) {
        menuBehind = window->menuBar()->actions().at(0)->text();
        captionBehind = window->StaticText[0]->text();
    };
    startProgram();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Work directory not found");
    EXPECT_EQ(menuBehind, "File");
    EXPECT_FALSE(captionBehind.isEmpty());
}

TEST_F(MainWindowTest, AnsweringNoToQuitKeepsTheProgramAndTheFile) {
    // The line beyond the eight that the program writes makes a rewrite visible: a file stored
    // afresh would no longer match byte for byte.
    const std::string stored = configText(disksDir(), "en") + "a ninth line\r\n";
    std::ofstream(configFile(), std::ios::binary) << stored;
    auto& w = startProgram();
    dialogs.answers.push_back(Answer::No);
    w.action(app::Act::Quit)->trigger();
    EXPECT_EQ(dialogs.messages.back().text, "Really exit the program?");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(readFile(configFile()), stored);
}

// The language code in the file is enough: menus, tool tips, captions and sort tabs are English
// without the settings dialog being opened.
TEST_F(MainWindowTest, EnglishFromTheFirstShowing) {
    configureDisks("en");
    auto& w = startProgram();
    const auto menus = w.menuBar()->actions();
    EXPECT_EQ(menus.at(0)->text(), "File");
    EXPECT_EQ(menus.at(2)->text(), "Tools");
    EXPECT_EQ(w.action(app::Act::Open)->text(), "Open directory");
    EXPECT_EQ(w.action(app::Act::Text)->toolTip(), "Show text or source");
    EXPECT_EQ(w.StaticText[0]->text(), "pc directory:");
    EXPECT_EQ(w.SortTabSet->tabText(0), "unsort");
    EXPECT_EQ(w.SortTabSet->toolTip(), "Chose sort");
}

TEST_F(MainWindowTest, ShortAndOverlongConfigurationLines) {
    // Only two lines are given. The first is cut from 50 to 40 characters, the second is taken as
    // it is, and the missing ones read as empty.
    std::ofstream(configFile(), std::ios::binary) << std::string(50, 'X') + "\r\nSRC\r\n";
    auto& w = startProgram();
    EXPECT_EQ(programm().disk.EXT.EXT_TXT, std::string(40, 'X'));
    EXPECT_EQ(programm().disk.EXT.EXT_QUE, "SRC");
    EXPECT_EQ(programm().disk.EXT.EXT_BIN, "");
    EXPECT_TRUE(programm().WORK_DIR.empty());
    EXPECT_EQ(w.menuBar()->actions().at(0)->text(), "Datei");  // no language code: German
    // An empty work folder is no error, unlike a stored folder that cannot be found.
    EXPECT_TRUE(dialogs.messages.empty());
}

// Closing the window tidies up like Quit but neither asks nor stores; only the Quit command writes
// the file.
TEST_F(MainWindowTest, CloseBoxDeletesTheWorkingCopyAndWritesNoSettings) {
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("HELLO"));
    b.writeAtr(disks.path(), "ONE.ATR");
    configureDisks();
    const std::string stored = readFile(configFile());
    auto& w = startProgram();
    openImage("ONE.ATR");
    EXPECT_TRUE(std::filesystem::exists(start.path() / "atari.tmp"));
    // Changed in memory only, so settings stored by close() would show up as a difference in the
    // file.
    programm().sprache.SPRACHE = "en";
    w.close();
    EXPECT_FALSE(std::filesystem::exists(start.path() / "atari.tmp"));
    EXPECT_EQ(readFile(configFile()), stored);
}

// At the standard size a path of 40 characters in the footer and the size of an image with a
// long name in the PC list are visible.
TEST_F(MainWindowTest, FooterPathAndImageSizesFitTheStandardSize) {
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("HELLO"));
    b.writeAtr(disks.path(), "A_COLLECTION_OF_GAMES_FROM_1983_DISK_2.ATR");
    configureDisks();
    auto& w = startProgram();
    EXPECT_EQ(w.size(), QSize(640, 480));
    const QString path = "GAMES>ARCADE>SHOOTERS>BEST>ZAXXON12.COM";
    w.LabelAtariFile->setText(path);
    EXPECT_GE(w.LabelAtariFile->contentsRect().width(),
              w.LabelAtariFile->fontMetrics().horizontalAdvance(path));
    ASSERT_GE(w.PcList->count(), 2);
    // Row 0 is "[..]", so row 1 is the image with the long name.
    EXPECT_LE(w.PcList->visualItemRect(w.PcList->item(1)).right(), w.PcList->viewport()->width());
    // Eliding in the middle keeps both ends of a row, and the size stands at the end.
    EXPECT_EQ(w.PcList->textElideMode(), Qt::ElideMiddle);
}

TEST_F(MainWindowTest, TerminationSignalsDeleteTheWorkingCopy) {
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("HELLO"));
    b.writeAtr(disks.path(), "ONE.ATR");
    configureDisks();
    // Each round starts the program anew, as the signal of the round before has closed its window.
    for (int signal : {SIGTERM, SIGHUP}) {
        auto& w = startProgram();
        int afterClose = 0;
        // Must be installed before raise(): by default both signals end the process, and the test
        // run with it.
        app::closeOnTerminationSignals(w, [&] { ++afterClose; });
        openImage("ONE.ATR");
        // Without a working copy at this point the check for its removal would prove nothing.
        ASSERT_TRUE(std::filesystem::exists(start.path() / "atari.tmp"));
        std::raise(signal);
        // The close is carried out from the event loop, not inside raise(), so events are
        // processed until the callback has run. The limit of 100 rounds lets the test fail instead
        // of hanging.
        for (int i = 0; i < 100 && afterClose == 0; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(afterClose, 1) << signal;
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(std::filesystem::exists(start.path() / "atari.tmp")) << signal;
    }
}

// The folder dialog is open when the signal comes: the open command runs on after the window
// closed, and would load the selected image into a new working copy.
TEST_F(MainWindowTest, SignalDuringTheFolderDialogLeavesNoWorkingCopy) {
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("HELLO"));
    b.writeAtr(disks.path(), "ONE.ATR");
    configureDisks();
    auto& w = startProgram();
    openImage("ONE.ATR");
    ASSERT_TRUE(std::filesystem::exists(start.path() / "atari.tmp"));
    // Closes the window in the middle of the open command, just as the signal would. trigger()
    // returns after the rest of that command has run, so the check below also covers what it does
    // with a closed window.
    desktop.duringFolderDialog = [&] { w.close(); };
    w.action(app::Act::Open)->trigger();
    EXPECT_FALSE(std::filesystem::exists(start.path() / "atari.tmp"));
}

TEST_F(MainWindowTest, ActivationAfterAWindowClosedRelistsAndEmptiesTheAtariList) {
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("HELLO"));
    b.writeAtr(disks.path(), "ONE.ATR");
    configureDisks();
    auto& w = startProgram();
    // -1 is not a value the hook is expected to store, so the 0 checked below also shows that the
    // hook ran.
    int shown = -1;
    // Takes the place of the text window and returns at once, which counts as that window having
    // closed.
    w.hooks().textWindow = [&] { shown = programm().uebergabe.TYP; };
    openImage("ONE.ATR");
    ASSERT_EQ(w.AtariList->count(), 1);
    w.action(app::Act::Text)->trigger();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(w.AtariList->count(), 0);
    // Opening the image had selected its own row, so row 0 shows that the list was filled again
    // and reset.
    EXPECT_EQ(w.PcList->currentRow(), 0);
    EXPECT_TRUE(w.LabelPcFile->text().isEmpty());
}

}  // namespace
}  // namespace korvel::test

// The commands: copying a file to the PC, the EOL-code field, the toolbar switch, the hand-over
// values of the view windows and the sector editor, help.
#include <QToolBar>

#include "main_window_fixture.h"

namespace korvel::test {
namespace {

// Runs the main window's commands against a small built disk and checks what reaches the outside:
// files written, messages shown, documents opened and the values handed to the view windows. The
// save dialog, message boxes and desktop are scripted fakes, so answers are queued before a
// command is triggered and the recorded requests are read after it. View windows are replaced by
// hooks that note the hand-over record at the moment of opening. The byte pattern made here
// repeats after 256 bytes, since 7 is odd, so shifted or lost bytes show up in a comparison.
std::vector<uint8_t> pattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// The tests address files by row in the order they are added here: 0 AUTORUN.SYS, 1 BIG.DAT, 2
// README.TXT, 3 DEMO.BAS. Adding or reordering files changes what those row numbers mean.
class CommandTest : public MainWindowTest {
protected:
    // The two sizes sit on either side of the copy limit: 32767 bytes can be copied, 32768 are
    // refused.
    std::vector<uint8_t> justFits = pattern(32767), tooLong = pattern(32768);

    void SetUp() override {
        MainWindowTest::SetUp();
        DiskImageBuilder b(720, 128);
        b.addFile("AUTORUN", "SYS", justFits);
        b.addFile("BIG", "DAT", tooLong);
        b.addFile("README", "TXT", std::string_view("HELLO"));
        // The length is given explicitly because a string_view made from the bare literal would
        // end at the first zero byte and be empty.
        b.addFile("DEMO", "BAS", std::string_view("\0\0", 2));
        b.writeAtr(disks.path(), "COPY.ATR");
        configureDisks();
        startProgram();
        openImage("COPY.ATR");
        ASSERT_EQ(window->AtariList->count(), 4);
    }

    // Every window or box that closes refreshes the main window, which empties the Atari list;
    // the user opens the image again and selects the row.
    void selectFile(int row) {
        openImage("COPY.ATR");
        clickRow(window->AtariList, row);
    }
};

TEST_F(CommandTest, CopyWritesTheFileBytesUnchanged) {
    const auto target = start.path() / "out.sys";
    desktop.saveAnswers.push_back(target.string());
    // No row is clicked first: after opening the image, the command already applies to AUTORUN.SYS
    // in row 0.
    window->action(app::Act::FileCopy)->trigger();
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_EQ(desktop.saveRequests[0].first, start.str());
    EXPECT_EQ(desktop.saveRequests[0].second, "AUTORUN.SYS");
    const std::string written = readFile(target);
    EXPECT_EQ(written, std::string(justFits.begin(), justFits.end()));
    // I_MAX is the index of the last byte, so 32767 bytes give 32766.
    EXPECT_EQ(programm().uebergabe.I_MAX, 32766);
}

TEST_F(CommandTest, CopyRefusesAFileThatFillsTheBuffer) {
    selectFile(1);
    window->action(app::Act::FileCopy)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "File zu lang zum kopieren");
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Error);
    // The refusal comes before the save dialog, so no target name was asked for.
    EXPECT_TRUE(desktop.saveRequests.empty());
}

// A one-sector file whose link points back to itself, or out of the disk: copied as far as the
// chain reads (once round), then the user is told what is wrong with it.
TEST_F(MainWindowTest, CopyOfADamagedChainSaysWhatIsWrong) {
    struct Case {
        uint16_t next;
        const char* said;
    };
    // A next of 0 stands for the file's own first sector, whose number is known only once the file
    // has been added; 9999 lies beyond the 720 sectors of the disk.
    const Case cases[] = {{0, "Die Sektorkette des Files läuft im Kreis"},
                          {9999, "Die Sektorkette des Files ist unterbrochen"}};
    for (const Case& c : cases) {
        DiskImageBuilder b(720, 128);
        // 100 bytes fit into one 128-byte sector, which leaves 125 for data, so the first link is
        // the one to damage.
        const uint16_t first = b.addFile("LOOP", "DAT", pattern(100));
        b.setLink(first, c.next == 0 ? first : c.next, 100);
        b.writeAtr(disks.path(), "LOOP.ATR");
        configureDisks();
        // The fixture lives through both cases, so the first warning has to be cleared for the
        // count of one below to hold.
        dialogs.messages.clear();
        startProgram();
        openImage("LOOP.ATR");
        clickRow(window->AtariList, 0);
        const auto target = start.path() / "loop.dat";
        desktop.saveAnswers.push_back(target.string());
        window->action(app::Act::FileCopy)->trigger();
        const std::vector<uint8_t> bytes = pattern(100);
        // The damage does not stop the copy: the 100 bytes of the one readable sector are written
        // once, and the warning comes in addition.
        EXPECT_EQ(readFile(target), std::string(bytes.begin(), bytes.end())) << c.said;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.said;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the expected sentence.
        EXPECT_EQ(dialogs.messages[0].text.rfind(c.said, 0), 0u) << dialogs.messages[0].text;
        EXPECT_NE(dialogs.messages[0].text.find("LOOP.DAT"), std::string::npos);
        EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
    }
}

TEST_F(CommandTest, CopyCancelledOrOverAnExistingFile) {
    const auto target = start.path() / "README.TXT";
    std::ofstream(target) << "old content that is longer";
    selectFile(2);
    window->action(app::Act::FileCopy)->trigger();  // cancelled
    EXPECT_EQ(readFile(target), "old content that is longer");
    selectFile(2);
    // HELLO is shorter than the old content, so leftover bytes would show if the file were
    // overwritten in place without being cut.
    desktop.saveAnswers.push_back(target.string());
    window->action(app::Act::FileCopy)->trigger();
    EXPECT_EQ(readFile(target), "HELLO");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(start.path()),
                            std::filesystem::directory_iterator()),
              3);  // configuration, working copy, README.TXT: no temporary file left
}

TEST_F(CommandTest, EolFieldTakesANumberWhenLeft) {
    struct Case {
        const char* typed;
        uint8_t eol;
        const char* shown;
    };
    // 300 keeps its low byte, 300 - 256 = 44, and the text stays as typed. Leading spaces are
    // accepted, while text that is no plain number, a negative one or an empty field falls back to
    // 155 and the field is rewritten.
    const Case cases[] = {{"0", 0, "0"},       {"  13", 13, "  13"}, {"300", 44, "300"},
                          {"abc", 155, "155"}, {"-1", 155, "155"},   {"", 155, "155"},
                          {"12x", 155, "155"}};
    for (const Case& c : cases) {
        window->Edit1->setFocus(Qt::TabFocusReason);
        // setText puts the text in without the check made on typed keys, which is how values such
        // as 300 or abc get into the field here.
        window->Edit1->setText(c.typed);
        // The value is taken over when the field loses focus, so the focus has to enter it first
        // and leave it before EOLC is read.
        window->AtariList->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(programm().disk.EOLC, c.eol) << c.typed;
        EXPECT_EQ(window->Edit1->text().toStdString(), c.shown) << c.typed;
    }
}

// The field's meaning is one byte: typing takes 0-255 only, whatever is typed after it.
TEST_F(CommandTest, EolFieldTakesOnlyAByteWhenTyped) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Each key is judged against the text so far: after 30 another 0 would make 300 and is
    // dropped, after 99 a further 9 would make 999. In 1a2 the letter is dropped and the 2 still
    // follows, giving 12.
    const Case cases[] = {{"255", "255"}, {"300", "30"}, {"99999999999999999999", "99"},
                          {"1a2", "12"},  {"-7", "7"},   {"  13", "  13"}};
    for (const Case& c : cases) {
        window->Edit1->setFocus(Qt::TabFocusReason);
        window->Edit1->clear();
        for (const char* ch = c.typed; *ch != 0; ++ch) {
            // The key code is 0 because the line edit takes the character from the event's text.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*ch)));
            QApplication::sendEvent(window->Edit1, &key);
        }
        EXPECT_EQ(window->Edit1->text().toStdString(), c.kept) << c.typed;
        window->AtariList->setFocus(Qt::TabFocusReason);
        // stoi skips leading spaces, so the kept text "  13" compares as 13.
        EXPECT_EQ(programm().disk.EOLC, std::stoi(c.kept)) << c.typed;
    }
}

TEST_F(CommandTest, ToolbarSwitchChangesTheHeightBy28) {
    // Pending layout work has to be done before measuring, or the first height would not be the
    // settled one.
    QApplication::processEvents();
    const int height = window->height();
    // Measured from the bottom edge, the lists must stay where they are: the window loses exactly
    // the toolbar's 28 pixels and the lists keep their size.
    const int fromBottom = height - window->ListenPanel->mapTo(window.get(), QPoint()).y();
    window->action(app::Act::Toolbar)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->IconLeiste->isVisible());
    EXPECT_FALSE(window->action(app::Act::Toolbar)->isChecked());
    EXPECT_EQ(window->height(), height - 28);
    EXPECT_EQ(window->height() - window->ListenPanel->mapTo(window.get(), QPoint()).y(),
              fromBottom);
    window->action(app::Act::Toolbar)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->IconLeiste->isVisible());
    EXPECT_EQ(window->height(), height);
}

TEST_F(CommandTest, ViewsHandOverTheirMode) {
    std::vector<int> types;
    int row = 0;
    // The hook captures row by reference, so it sees the row set just before each command is
    // triggered.
    window->hooks().textWindow = [&] {
        types.push_back(programm().uebergabe.TYP);
        EXPECT_EQ(programm().atariSelection, row);
    };
    // Each view on a row of a class that enables it: text, binary, BASIC.
    for (const auto& [a, r] : {std::pair{app::Act::Text, 2},
                               {app::Act::HexDump, 2},
                               {app::Act::Segments, 0},
                               {app::Act::Disassembler, 0},
                               {app::Act::Basic, 3}}) {
        row = r;
        selectFile(r);
        window->action(a)->trigger();
    }
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4}));
    window->hooks().textWindow = [&] { types.push_back(programm().uebergabe.TYP); };
    // The last view has closed and the refresh emptied the list, which is the state the next two
    // commands are tried in.
    EXPECT_EQ(window->AtariList->count(), 0);
    window->action(app::Act::Directory)->trigger();  // needs no selected row
    EXPECT_EQ(types.back(), 5);
    window->action(app::Act::Text)->trigger();  // needs a selected row: nothing happens
    // Five views plus the directory make six; the text command added nothing.
    EXPECT_EQ(types.size(), 6u);
}

TEST_F(CommandTest, SectorEditorModeFollowsTheFocusedList) {
    std::vector<std::pair<int, int>> opened;  // MODE, SEK_NR
    window->hooks().sectorEditor = [&] {
        opened.emplace_back(programm().uebergabe.MODE, programm().uebergabe.SEK_NR);
    };
    selectFile(2);
    window->AtariList->setFocus();
    window->action(app::Act::DiskEdit)->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // With the Atari list focused, the editor opens in mode 1 at the first sector of the selected
    // file.
    EXPECT_EQ(opened[0].first, 1);
    EXPECT_EQ(opened[0].second, programm().disk.ALISTE[2].SECT);
    EXPECT_EQ(programm().uebergabe.I_AKT, 2);

    // Closing the editor emptied the Atari list, so the image is opened again before the other
    // list is tried.
    openImage("COPY.ATR");
    window->PcList->setFocus();
    window->action(app::Act::DiskEdit)->trigger();
    ASSERT_EQ(opened.size(), 2u);
    // With the PC list focused it is mode 0, starting at sector 1 of the image.
    EXPECT_EQ(opened[1], std::make_pair(0, 1));

    window->Edit1->setFocus();  // any other control: nothing happens
    window->action(app::Act::DiskEdit)->trigger();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(CommandTest, CharacterSetAndPictureCommands) {
    std::vector<std::pair<int, int>> shown;  // MODE, TYP
    window->hooks().pictureWindow = [&] {
        shown.emplace_back(programm().uebergabe.MODE, programm().uebergabe.TYP);
    };
    // Setting F_ABBR is how the mode dialog reports that it was cancelled.
    window->hooks().modeDialog = [&] { programm().uebergabe.F_ABBR = true; };
    window->model().MenuItemZeichensatzColorClick();  // 32767 bytes: asks first, No
    EXPECT_EQ(dialogs.messages.back().text,
              "Kein Standard-Zeichensatzformat\r\n\r\nTrotzdem anzeigen?");
    EXPECT_TRUE(shown.empty());
    selectFile(0);
    dialogs.answers.push_back(platform::Answer::Yes);
    window->model().MenuItemZeichensatzColorClick();
    EXPECT_EQ(shown.back(), std::make_pair(0, 1));
    selectFile(0);
    window->model().MenuItemBildClick();  // the mode dialog was cancelled
    // The count is still the one from the character set: after the cancelled dialog no picture
    // window opened.
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(CommandTest, HelpOpensTheDocumentOfTheCurrentLanguage) {
    std::ofstream(start.path() / "KORVEL4_HELP.pdf") << "%PDF";
    window->action(app::Act::Help)->trigger();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], start.str() + "/KORVEL4_HELP.pdf");
    programm().sprache.SPRACHE = "en";
    // The language was changed behind the window's back; activating the form makes it take the new
    // one.
    window->FormActivate();
    window->action(app::Act::Help)->trigger();  // only the German document exists
    EXPECT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(dialogs.messages.back().text, "Help file not found");
    // Beside the program (where the build puts the documents) it is found after the start folder.
    std::ofstream(disks.path() / "KORVEL4_HELPen.pdf") << "%PDF";
    // The first folder does not exist, so the search has to go on to the second one.
    programm().helpFolders = {start.str() + "/none", disks.str()};
    window->action(app::Act::Help)->trigger();
    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(desktop.opened[1], disks.str() + "/KORVEL4_HELPen.pdf");
}

// Only an installed program looks in its package's folder; one started from a build tree or
// any other folder says the help file is missing, whatever lies beside it.
TEST(HelpFolders, OnlyTheInstalledPackagesFolder) {
    // A program folder ending in bin, with or without a trailing slash, maps to share/korvel
    // beside it; other folders give an empty list.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"/usr/bin", {"/usr/share/korvel"}},
        {"/usr/local/bin/", {"/usr/local/share/korvel"}},
        {"/home/ada/korvel/build/release/src/app", {}},
        {"/opt/korvel", {}},
    };
    for (const auto& [program, folders] : cases)
        EXPECT_EQ(app::installedHelpFolders(program), folders) << program;
}

TEST_F(CommandTest, HelpWithoutAPdfViewerSaysSoNamingTheDocument) {
    std::ofstream(start.path() / "KORVEL4_HELP.pdf") << "%PDF";
    desktop.documentsOpen = false;
    window->action(app::Act::Help)->trigger();
    // The fake desktop records the attempt even though it reports failure, so one entry here means
    // the document was found and tried.
    ASSERT_EQ(desktop.opened.size(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Kein Programm zum Anzeigen von PDF-Dateien gefunden.\r\nHilfedatei:\r\n" +
                  start.str() + "/KORVEL4_HELP.pdf");
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Error);
}

}  // namespace
}  // namespace korvel::test

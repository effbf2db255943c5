// Walking PC folders and Atari subdirectories, sorting, and the footer path.
#include <QScrollBar>

#include "main_window_fixture.h"
#include "support/sparta_image_builder.h"

namespace korvel::test {
namespace {

// 40 files in the root with subdirectory GAMES at row 5 (41 rows); GAMES holds PACMAN.COM and
// ZAXXON.COM.
void writeDeepImage(const std::filesystem::path& folder) {
    DiskImageBuilder b(720, 128);
    // FILE0 to FILE4 fill rows 0 to 4, GAMES takes row 5 and the 35 DAT files rows 6 to 40, which
    // makes 41.
    for (int i = 0; i < 5; ++i) b.addFile("FILE" + std::to_string(i), "TXT", std::string_view("x"));
    const int32_t games = b.addDirectory("GAMES");
    for (int i = 5; i < 40; ++i)
        b.addFile("FILE" + std::to_string(i), "DAT", std::string_view("x"));
    // ZAXXON is added before PACMAN, so directory order differs from name order inside GAMES.
    b.addFile("ZAXXON", "COM", std::string_view("z"), FileOptions().inDir(games).mydos());
    b.addFile("PACMAN", "COM", std::string_view("p"), FileOptions().inDir(games).mydos());
    b.writeAtr(folder, "DEEP.ATR");
}

TEST_F(MainWindowTest, EnteringAndLeavingASubdirectoryRestoresTopRowAndSelection) {
    writeDeepImage(disks.path());
    configureDisks();
    auto& w = startProgram();
    openImage("DEEP.ATR");
    ASSERT_EQ(w.AtariList->count(), 41);
    // Neither the top row nor the selected row is 0, so a list that is merely refilled on the way
    // back would be noticed. Row 5 is already visible with row 3 on top, so the click doesn't
    // scroll.
    w.AtariList->setTopRow(3);
    clickRow(w.AtariList, 5);
    ASSERT_EQ(w.AtariList->topRow(), 3);
    pressKey(w.AtariList, Qt::Key_Return, "\r");

    // The four characters after the $ and the whole second row are taken from the list itself. The
    // comparison fixes the number of rows and the name and size of the first; the second is
    // identified by the click below.
    EXPECT_EQ(atariLines(),
              (QStringList{"ZAXXON  .COM    1  $" + w.AtariList->item(0)->text().right(4),
                           w.AtariList->item(1)->text()}));
    // Entering a directory selects its first row and shows the file with its path in front.
    EXPECT_EQ(w.LabelAtariFile->text(), "GAMES>ZAXXON.COM");
    EXPECT_EQ(programm().disk.STX, 1);
    EXPECT_TRUE(w.action(app::Act::UpDir)->isEnabled());
    EXPECT_TRUE(w.action(app::Act::MainDir)->isEnabled());
    clickRow(w.AtariList, 1);
    EXPECT_EQ(w.LabelAtariFile->text(), "PACMAN.COM");  // a click shows the bare name

    // One level up. The directory that was left is selected again and shown with its trailing ">".
    pressKey(w.AtariList, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(programm().disk.STX, 0);
    EXPECT_EQ(w.AtariList->count(), 41);
    EXPECT_EQ(w.AtariList->topRow(), 3);
    EXPECT_EQ(w.AtariList->currentRow(), 5);
    EXPECT_EQ(w.LabelAtariFile->text(), "GAMES>");
    EXPECT_FALSE(w.action(app::Act::UpDir)->isEnabled());
    EXPECT_FALSE(w.action(app::Act::MainDir)->isEnabled());

    pressKey(w.AtariList, Qt::Key_Escape, "\x1b");  // at the root: back to the PC list
    EXPECT_TRUE(w.PcList->hasFocus());
}

TEST_F(MainWindowTest, DeepPathIsShortenedToItsLast37Characters) {
    DiskImageBuilder b(720, 128);
    // 361 is the root directory. Each turn puts a new directory into the one before and keeps the
    // result as the next parent.
    int32_t dir = 361;
    for (const char* name : {"A1234567", "B1234567", "C1234567", "D1234567"})
        dir = b.addDirectory(name, dir);
    b.addFile("FILENAME", "TXT", std::string_view("t"), FileOptions().inDir(dir).mydos());
    b.writeAtr(disks.path(), "NEST.ATR");
    configureDisks();
    auto& w = startProgram();
    openImage("NEST.ATR");
    // Each level holds a single entry, so row 0 is the way down every time.
    for (int level = 0; level < 4; ++level) doubleClickRow(w.AtariList, 0);
    const std::string full = "A1234567>B1234567>C1234567>D1234567>FILENAME.TXT";
    // The full path has 48 characters: four times 9 for the directories and 12 for the file.
    // Dropping the first 11 leaves "234567>C1234567>D1234567>FILENAME.TXT", shown behind three
    // dots.
    EXPECT_EQ(w.LabelAtariFile->text().toStdString(), "..." + full.substr(full.size() - 37));
    // Goes from level 4 to the root in one step and selects the directory the path began with.
    w.action(app::Act::MainDir)->trigger();
    EXPECT_EQ(programm().disk.STX, 0);
    EXPECT_EQ(w.LabelAtariFile->text(), "A1234567>");
}

TEST_F(MainWindowTest, SortingByKeysAndTabs) {
    DiskImageBuilder b(720, 128);
    // The three files have a different order for each sorting: as stored ZED, ABC, MID; by name
    // ABC, MID, ZED; by extension BAS, COM, TXT, that is MID, ZED, ABC.
    b.addFile("ZED", "COM", std::string_view("1"));
    b.addFile("ABC", "TXT", std::string_view("2"));
    b.addFile("MID", "BAS", std::string_view("3"));
    b.writeAtr(disks.path(), "SORT.ATR");
    configureDisks("en");
    auto& w = startProgram();
    openImage("SORT.ATR");
    auto names = [&] {
        QStringList out;
        // The first 12 characters are the padded name, the dot and the extension. simplified()
        // shrinks the padding to one blank, so "ZED     .COM" becomes "ZED .COM".
        for (const QString& line : atariLines()) out << line.left(12).simplified();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"ZED .COM", "ABC .TXT", "MID .BAS"}));
    // Selects the last row first, so that row 0 after sorting shows that the selection was reset.
    clickRow(w.AtariList, 2);
    pressKey(w.AtariList, Qt::Key_N, "n");
    EXPECT_EQ(w.SortTabSet->currentIndex(), 1);
    EXPECT_EQ(names(), (QStringList{"ABC .TXT", "MID .BAS", "ZED .COM"}));
    EXPECT_EQ(w.AtariList->currentRow(), 0);
    EXPECT_EQ(w.LabelAtariFile->text(), "ABC.TXT");
    // Upper case here and lower case above: both spellings of a sort key work.
    pressKey(w.AtariList, Qt::Key_E, "E");
    EXPECT_EQ(names(), (QStringList{"MID .BAS", "ZED .COM", "ABC .TXT"}));
    w.SortTabSet->setCurrentIndex(0);  // a click on the tab
    EXPECT_EQ(names(), (QStringList{"ZED .COM", "ABC .TXT", "MID .BAS"}));
    // Changing the tab hands the focus back to the list, so the keys go on working there.
    EXPECT_TRUE(w.AtariList->hasFocus());
    w.SortTabSet->setCurrentIndex(1);
    openImage("SORT.ATR");  // the order holds for later listings
    EXPECT_EQ(names().front(), "ABC .TXT");
}

TEST_F(MainWindowTest, WalkingPcFolders) {
    std::filesystem::create_directory(disks.path() / "SUB");
    DiskImageBuilder(720, 128).writeAtr(disks.path() / "SUB", "INNER.ATR");
    configureDisks();
    auto& w = startProgram();
    // Row 0 is "[..]" and folders come before images.
    ASSERT_EQ(w.PcList->item(1)->text(), "[SUB]");
    doubleClickRow(w.PcList, 1);
    EXPECT_EQ(w.LabelPcDirectory->text().toStdString(), disks.str() + "/SUB");
    EXPECT_EQ(programm().WORK_DIR, disksDir() + "SUB/");
    // The process's current folder follows the walk along with WORK_DIR.
    EXPECT_EQ(std::filesystem::current_path(), disks.path() / "SUB");
    EXPECT_EQ(w.PcList->count(), 2);
    EXPECT_EQ(w.PcList->currentRow(), 0);

    pressKey(w.PcList, Qt::Key_Return, "\r");  // Enter on "[..]"
    EXPECT_EQ(w.LabelPcDirectory->text().toStdString(), disks.str());
    EXPECT_EQ(programm().WORK_DIR, disksDir());
}

TEST_F(MainWindowTest, OpenDirectoryCommand) {
    std::filesystem::create_directory(disks.path() / "SUB");
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("hi"));
    b.writeAtr(disks.path() / "SUB", "ONE.ATR");
    // No configuration was written, so the program starts without a work folder.
    auto& w = startProgram();

    // Each folder dialog takes one prepared answer. With none left it counts as cancelled, which
    // the second call below relies on.
    desktop.folderAnswers.push_back(disks.str() + "/SUB");
    w.action(app::Act::Open)->trigger();
    EXPECT_EQ(desktop.folderStarts.back(), start.str());  // no folder yet: the start folder
    EXPECT_EQ(programm().WORK_DIR, disksDir() + "SUB/");
    ASSERT_EQ(w.PcList->count(), 2);
    EXPECT_EQ(w.AtariList->count(), 0);  // row 0 is "[..]": nothing opened
    EXPECT_TRUE(w.action(app::Act::DiskEdit)->isEnabled());

    // Opens the image so that both lists have content that a cancelled dialog could lose.
    clickRow(w.PcList, 1);
    ASSERT_EQ(w.AtariList->count(), 1);
    w.action(app::Act::Open)->trigger();  // cancelled: lists stay
    EXPECT_EQ(desktop.folderStarts.back(), disks.str() + "/SUB");
    EXPECT_EQ(w.PcList->count(), 2);

    // This folder was never created. The current lists belong to a folder that exists, so the
    // failure comes from the new choice alone.
    desktop.folderAnswers.push_back(start.str() + "/missing");
    w.action(app::Act::Open)->trigger();
    // The error box; the refresh after it cannot list the folder either.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Keine Disk-Images vorhanden");
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Error);
    EXPECT_EQ(dialogs.messages[1].text, "Arbeitsverzeichnis wurde nicht gefunden");
    EXPECT_FALSE(w.action(app::Act::DiskEdit)->isEnabled());
}

TEST(FolderPaths, RootAndParents) {
    // Folder paths carry a trailing slash throughout, and the parent keeps one too.
    EXPECT_EQ(app::parentFolder("/home/user/disks/"), "/home/user/");
    EXPECT_EQ(app::parentFolder("/home/"), "/");
    // The root is its own parent, so going up from it stays there instead of producing an empty
    // path.
    EXPECT_EQ(app::parentFolder("/"), "/");
    // The list shows folders in square brackets; they are removed before the name is appended.
    // Blanks within the name stay.
    EXPECT_EQ(app::childFolder("/home/", "[My Disks]"), "/home/My Disks/");
    EXPECT_EQ(app::chosenWorkDir("/"), "/");
    EXPECT_EQ(app::chosenWorkDir("/data/"), "/data/");
    EXPECT_EQ(app::folderLabel("/data/"), "/data");
    // The label drops the trailing slash, except where the slash is the whole path.
    EXPECT_EQ(app::folderLabel("/"), "/");
}

// Down onto an image that gives a box (unreadable, SpartaDOS): the specified box and row 0
// again, and the next Down goes on past that image instead of back onto it.
TEST_F(MainWindowTest, ArrowKeysGetPastAnImageWithABox) {
    // BAD.ATR sorts between these two, giving the rows "[..]", A.ATR, BAD.ATR, C.ATR as 0 to 3.
    for (const char* name : {"A.ATR", "C.ATR"}) {
        DiskImageBuilder b(720, 128);
        b.addFile("X", "TXT", std::string_view("x"));
        b.writeAtr(disks.path(), name);
    }
    // Both turns write BAD.ATR under the same name, so the second replaces the unreadable image
    // with a SpartaDOS one.
    for (const bool sparta : {false, true}) {
        SCOPED_TRACE(sparta);
        if (sparta)
            SpartaImageBuilder(720, 128).writeAtr(disks.path(), "BAD.ATR");
        else
            writeBytes(disks.path(), "BAD.ATR", std::vector<uint8_t>(10, 'x'));
        configureDisks();
        auto& w = startProgram();
        ASSERT_EQ(w.PcList->item(2)->text().left(7), "BAD.ATR");  // below "[..]" and A.ATR
        clickRow(w.PcList, 1);
        w.PcList->setFocus();
        // The scripted dialogs live through both turns, so messages from the first must not count
        // in the second.
        dialogs.messages.clear();
        pressKey(w.PcList, Qt::Key_Down);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(w.PcList->currentRow(), 0);
        // The selection stands on row 0, yet Down continues from the refused row 2 and lands on 3.
        // Moving on from row 0 would give row 1 and lead back to the box.
        pressKey(w.PcList, Qt::Key_Down);
        EXPECT_EQ(w.PcList->currentRow(), 3);
        EXPECT_EQ(w.LabelPcFile->text(), "C.ATR");
        EXPECT_EQ(dialogs.messages.size(), 1u);
        // Up onto it from below, then Up again: on to the image above it.
        pressKey(w.PcList, Qt::Key_Up);
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(w.PcList->currentRow(), 0);
        // The same in the other direction: from the refused row 2 up to row 1, although the
        // selection stands on row 0, where Up has nowhere to go.
        pressKey(w.PcList, Qt::Key_Up);
        EXPECT_EQ(w.PcList->currentRow(), 1);
        EXPECT_EQ(w.LabelPcFile->text(), "A.ATR");
        EXPECT_EQ(dialogs.messages.size(), 2u);
        window->close();
        // The next turn needs a new window that lists the folder with the new BAD.ATR. It also
        // keeps two windows from sharing one set of scripted dialogs.
        window.reset();
    }
}

// A long image name gives up its middle; its size stays in the size column, pixel for pixel
// where the size of a short name's row is.
TEST_F(MainWindowTest, LongImageNamesKeepTheSizeColumn) {
    DiskImageBuilder(720, 128).writeAtr(disks.path(), "A.ATR");
    DiskImageBuilder(720, 128).writeAtr(disks.path(),
                                        "B_a_very_long_name_for_a_disk_image_of_games.ATR");
    configureDisks();
    auto& w = startProgram();
    ASSERT_EQ(w.PcList->count(), 3);
    // Without a selection both rows are painted alike; a highlighted row would make the pixel
    // comparison fail.
    w.PcList->selectRow(-1);
    QApplication::processEvents();
    const QImage shot = w.PcList->viewport()->grab().toImage();
    const QFontMetrics metrics(w.PcList->font());
    const QRect shortRow = w.PcList->visualItemRect(w.PcList->item(1));
    const QRect longRow = w.PcList->visualItemRect(w.PcList->item(2));
    // The precondition of the test: written out in full, the long line would not fit its row.
    ASSERT_GT(metrics.horizontalAdvance(w.PcList->item(2)->text()), shortRow.width());
    // From a little before the size column to the row's end.
    const int from = metrics.horizontalAdvance(QString(20, ' '));
    // Measured from the top left corner of a row, so the same rectangle can be moved onto either
    // row.
    const QRect sizeArea(from, 0, shortRow.width() - from, shortRow.height());
    EXPECT_EQ(shot.copy(sizeArea.translated(shortRow.topLeft())),
              shot.copy(sizeArea.translated(longRow.topLeft())));
    // The name's start and end are both shown.
    EXPECT_NE(shot.copy(QRect(0, 0, from, shortRow.height()).translated(longRow.topLeft())),
              shot.copy(QRect(0, 0, from, shortRow.height()).translated(shortRow.topLeft())));
}

}  // namespace
}  // namespace korvel::test

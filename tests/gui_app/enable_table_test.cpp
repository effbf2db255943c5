// Which commands each moment enables: start-up, image rows of each file class, folder rows,
// refused images.
#include "main_window_fixture.h"

namespace korvel::test {
namespace {

using Set = std::set<std::string>;

// The commands here are the ones that depend on the file class. The two that come with an open
// image, sectorEditor and directory, are left out and added in the loop.
struct ClassCase {
    int row;
    const char* typeName;
    Set fileCommands;
};

// Root directory: one entry of every file class, in this order.
void writeClassImage(const std::filesystem::path& folder) {
    DiskImageBuilder b(720, 128);
    // Rows follow the order of adding, so GAMES takes row 0 and the seven files below take rows 1
    // to 7.
    b.addDirectory("GAMES");
    const std::string_view data("0123456789");
    // The class comes from the extension lists in configText: COM stands in its third list, TXT in
    // the first, SRC in the second. DAT is in none of them, which makes DATA.DAT a plain data
    // file.
    for (const auto& [name, ext] : {std::pair{"DATA", "DAT"},
                                    {"PROG", "COM"},
                                    {"README", "TXT"},
                                    {"MAIN", "SRC"},
                                    {"IMAGE", "PIC"},
                                    {"FONT", "FNT"},
                                    {"DEMO", "BAS"}})
        b.addFile(name, ext, data);
    // Slots 8 and 9 are the next free ones after GAMES and the seven files. The entries are
    // written raw, without file data. The name field is eight characters padded with blanks, then
    // the extension, so "EMPTY   TXT" reads as EMPTY.TXT and "COMMENT" has no extension.
    b.setEntry(361, 8, 0x42, 0, 0, "COMMENT");
    b.setEntry(361, 9, 0x42, 0, 0, "EMPTY   TXT");
    b.writeAtr(folder, "CLASSES.ATR");
}

TEST_F(MainWindowTest, EachFileClassEnablesItsCommands) {
    writeClassImage(disks.path());
    configureDisks();
    auto& w = startProgram();
    openImage("CLASSES.ATR");
    const ClassCase cases[] = {
        {0, "Verzeichnis", {}},
        {1, "Datenfile", {"copy", "hex"}},
        {2, "Binärfile", {"copy", "hex", "segments", "disasm"}},
        {3, "Textfile", {"copy", "text", "hex"}},
        {4, "Quelltext", {"copy", "text", "hex"}},
        {5, "Bildfile", {"copy", "picture"}},
        {6, "Zeichensatz", {"copy", "charset", "charsetColor"}},
        {7, "Atari-Basic-File", {"copy", "hex", "basic"}},
        {8, "Kommentar", {}},
        {9, "Textfile", {"copy", "text", "hex"}},  // an empty file keeps its class
    };
    // Stops here if a row is missing, since the row numbers in the table would then point at the
    // wrong entries.
    ASSERT_EQ(w.AtariList->count(), 10);
    for (const ClassCase& c : cases) {
        clickRow(w.AtariList, c.row);
        Set expected = c.fileCommands;
        expected.insert({"sectorEditor", "directory"});
        EXPECT_EQ(enabledCommands(), expected) << "row " << c.row;
        EXPECT_EQ(w.LabelFileTyp->text().toStdString(), c.typeName) << "row " << c.row;
    }
}

// One window goes through all the steps, and what a step expects depends on the commands the step
// before it left enabled. Steps can't be moved or dropped on their own.
TEST_F(MainWindowTest, MomentsOfTheEnableTable) {
    writeClassImage(disks.path());
    DiskImageBuilder(720, 128).writeAtr(disks.path(), "EMPTY.ATR");
    DiskImageBuilder sparta(720, 128);
    sparta.markSparta();
    sparta.writeAtr(disks.path(), "SPARTA.ATR");
    writeBytes(disks.path(), "BROKEN.XFD", std::vector<uint8_t>(1000, 0));
    configureDisks();
    auto& w = startProgram();
    EXPECT_EQ(enabledCommands(), Set{});  // start-up

    openImage("CLASSES.ATR");  // first row (a subdirectory) decides
    EXPECT_EQ(enabledCommands(), (Set{"sectorEditor", "directory"}));
    clickRow(w.AtariList, 2);
    EXPECT_EQ(enabledCommands(),
              (Set{"copy", "hex", "segments", "disasm", "sectorEditor", "directory"}));

    openImage("[..]");  // a folder row: image commands off, file commands unchanged
    // Still the state of PROG.COM from row 2: copy goes off together with sectorEditor and
    // directory, while hex, segments and disasm stay.
    EXPECT_EQ(enabledCommands(), (Set{"hex", "segments", "disasm"}));
    EXPECT_EQ(w.AtariList->count(), 0);

    openImage("EMPTY.ATR");  // root directory without entries
    // Guards the back() calls below, which need at least one message.
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, "Keine Files zur Auswahl");
    EXPECT_EQ(dialogs.messages.back().icon, platform::Icon::Information);
    // Opening the image brings copy, sectorEditor and directory back. No row was selected, so hex,
    // segments and disasm are still those left by PROG.COM.
    EXPECT_EQ(enabledCommands(),
              (Set{"copy", "hex", "segments", "disasm", "sectorEditor", "directory"}));

    openImage("SPARTA.ATR");
    EXPECT_EQ(dialogs.messages.back().text,
              "Sparta-Dos und nicht Dos2-kompatible Formate\r\nwerden nicht unterstützt");
    EXPECT_EQ(dialogs.messages.back().icon, platform::Icon::Warning);
    // A refused image clears everything, including the file commands that outlived the folder row
    // and the empty image.
    EXPECT_EQ(enabledCommands(), Set{});
    EXPECT_EQ(w.AtariList->count(), 0);

    // A good image first, so that there are enabled commands and header texts for BROKEN.XFD to
    // clear. Straight after SPARTA.ATR the empty set would prove nothing.
    openImage("CLASSES.ATR");
    openImage("BROKEN.XFD");  // refused by the format check
    EXPECT_EQ(dialogs.messages.back().text, "Image-File beschaedigt");
    EXPECT_EQ(enabledCommands(), Set{});
    // An image that failed to open is not named in the header as if it were open.
    EXPECT_TRUE(w.LabelPcFile->text().isEmpty());
    EXPECT_TRUE(w.LabelSekLn->text().isEmpty());
}

// Works on CommandStates alone. No window is started, so TearDown has nothing to close.
TEST_F(MainWindowTest, StateOperationsByFileTypeName) {
    lang::Sprache english;
    english.SPX = 2;
    app::CommandStates states;
    states.IMAGEBEARBAKTIV();
    states.DIRBUTTONSAKTIV();
    // The type name is compared in the language passed in, so the same class needs "Picture file"
    // here and would need "Bildfile" under German.
    states.FILEBEARBAKTIV("Picture file", english);
    EXPECT_TRUE(states.enabled(app::Command::Picture));
    EXPECT_TRUE(states.enabled(app::Command::SectorEditor));
    EXPECT_TRUE(states.enabled(app::Command::UpDir));
    states.FILEBEARBAKTIV("Bildfile", english);  // a German name under English: copy alone
    EXPECT_TRUE(states.enabled(app::Command::Copy));
    EXPECT_FALSE(states.enabled(app::Command::Picture));
    // Takes the image commands away along with the file commands, but leaves the folder commands
    // as DIRBUTTONSAKTIV set them.
    states.FILEBEARBINAKTIV();
    EXPECT_FALSE(states.enabled(app::Command::Copy));
    EXPECT_FALSE(states.enabled(app::Command::SectorEditor));
    EXPECT_FALSE(states.enabled(app::Command::DirectoryReport));
    EXPECT_TRUE(states.enabled(app::Command::MainDir));
}

}  // namespace
}  // namespace korvel::test

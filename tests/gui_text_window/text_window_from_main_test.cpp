// The six view commands of the real main window open the text window.
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/list_box.h"
#include "app/list_click.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "support/scripted_desktop.h"
#include "text_window_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

void clickRow(app::ListBox* list, int row) {
    ASSERT_TRUE(app::clickListRow(list, row)) << "row " << row;
}

class FromMainWindow : public ::testing::Test {
protected:
    TempFolder start, disks;
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
    std::unique_ptr<app::THauptForm> window;
    fs::path previousFolder = fs::current_path();

    void SetUp() override {
        application();
        fs::current_path(start.path());
        DiskImageBuilder b(720, 128);
        b.addFile("README", "TXT", std::string_view("HELLO ATARI\x9B"));
        b.addFile("GAME", "COM", loadFile({{0x2000, {0xA9, 0x00, 0x60}}, {0x02E0, {0x00, 0x20}}}));
        b.addFile("HELLO", "BAS", std::string_view("\0\0", 2));
        // Damaged entries: first sector 0, and one beyond the 720 sectors.
        b.setEntry(361, 3, 0x42, 5, 0, "NOSTART TXT");
        b.setEntry(361, 4, 0x42, 3, 2000, "FAR     COM");
        b.writeAtr(disks.path(), "DEMO.ATR");
        std::ofstream(start.path() / "korvel.cfg", std::ios::binary)
            << "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
               "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n"
            << disks.str() << "/\r\nde\r\n";
        window = std::make_unique<app::THauptForm>(&dialogs, &desktop);
        app::attachStandardWindows(*window);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window->close();
        window.reset();
        fs::current_path(previousFolder);
    }

    // Opens DEMO.ATR (every closed window empties the Atari list) and selects `row`.
    void select(int row) {
        for (int r = 0; r < window->PcList->count(); ++r)
            if (window->PcList->item(r)->text().startsWith("DEMO.ATR")) clickRow(window->PcList, r);
        if (row >= 0) clickRow(window->AtariList, row);
    }
    // Runs the command; the text window it opens is read and closed from the event loop.
    std::pair<QString, QString> view(app::Act command) {
        std::pair<QString, QString> seen;
        QTimer::singleShot(0, [&seen] {
            auto* form = qobject_cast<viewers::TTextForm*>(QApplication::activeModalWidget());
            if (!form) return;
            seen = {form->windowTitle(), form->textArea()->toPlainText()};
            form->reject();
        });
        window->action(command)->trigger();
        return seen;
    }
};

TEST_F(FromMainWindow, EachViewCommandOpensItsView) {
    select(0);
    auto [title, text] = view(app::Act::Text);
    EXPECT_EQ(title, "README.TXT - als Text");
    EXPECT_EQ(text, "HELLO ATARI");
    select(0);
    EXPECT_EQ(view(app::Act::HexDump).first, "README.TXT - als Hex-Dump");  // start cancelled
    select(1);
    std::tie(title, text) = view(app::Act::Segments);
    EXPECT_EQ(title, "GAME.COM - Segmentstruktur");
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Byte#   Start  Ende    L\xC3\xA4nge")));
    select(1);
    dialogs.inputAnswers.push_back("0");
    std::tie(title, text) = view(app::Act::Disassembler);
    EXPECT_EQ(title, "GAME.COM - im 6502-Assembler-Code");
    EXPECT_TRUE(text.contains("LDA #$00"));
    select(2);
    EXPECT_EQ(view(app::Act::Basic).first, "HELLO.BAS - als Basic-Listing");
    select(-1);
    std::tie(title, text) = view(app::Act::Directory);
    EXPECT_EQ(title, "DEMO.ATR - Verzeichnis");
    EXPECT_TRUE(text.contains("GAME.COM"));
}

// The report is about the image whose working copy is open, also once the refresh after a
// closed window has emptied the header.
TEST_F(FromMainWindow, DirectoryReportNamesTheImageAfterTheRefresh) {
    select(0);
    view(app::Act::Text);
    ASSERT_TRUE(window->LabelPcFile->text().isEmpty());
    EXPECT_EQ(view(app::Act::Directory).first, "DEMO.ATR - Verzeichnis");
}

// A file that starts outside the disk is reported; no window opens empty.
TEST_F(FromMainWindow, FileStartingOutsideTheDiskIsReportedNotShown) {
    int opened = 0;
    window->hooks().textWindow = [&] { ++opened; };
    window->hooks().sectorEditor = [&] { ++opened; };
    window->hooks().pictureWindow = [&] { ++opened; };
    window->hooks().modeDialog = [&] { ++opened; };
    struct Case {
        int row;
        const char* name;
        app::Act view;  // a view the file's class enables
    };
    const Case cases[] = {{3, "NOSTART.TXT", app::Act::Text}, {4, "FAR.COM", app::Act::Segments}};
    for (const auto& [row, name, classView] : cases) {
        for (app::Act command : {classView, app::Act::HexDump, app::Act::DiskEdit,
                                 app::Act::FileCopy, app::Act::Picture, app::Act::CharSet}) {
            select(row);
            window->model().view.focus = app::Control::AtariList;
            const std::size_t before = dialogs.messages.size();
            window->action(command)->setEnabled(true);  // whatever the file's class enables
            window->action(command)->trigger();
            ASSERT_EQ(dialogs.messages.size(), before + 1) << name;
            EXPECT_EQ(dialogs.messages.back().text,
                      std::string("Startsektor liegt außerhalb der Disk:\r\n") + name);
            EXPECT_EQ(dialogs.messages.back().icon, platform::Icon::Error);
        }
    }
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace korvel::test

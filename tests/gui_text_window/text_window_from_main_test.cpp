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
        b.addFile("HELLO", "BAS", std::string_view("\0\0"));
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

}  // namespace
}  // namespace korvel::test

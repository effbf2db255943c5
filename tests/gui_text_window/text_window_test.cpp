/*
 * Checks the text window itself: captions, layout and fonts on opening, the start address
 * question, the segment controls, the line limit and the commands for toolbar, font, help and
 * closing. The fixture's open() sets the view number and the selection and shows the form, which
 * loads the text and, for a hex dump or disassembly, asks for a start address. Answers are
 * therefore queued before open() or before the action that asks. Many tests open the same form
 * repeatedly to see which settings survive and which are reset. Expected offsets follow from the
 * layout of GAME.COM in the fixture.
 */
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTranslator>
#include <QWindow>

#include "text_window_fixture.h"
#include "viewers/up_down_control.h"

namespace korvel::test {
namespace {

using A = viewers::TextAction;

// One view number with the file it opens and the caption expected in each language. The directory
// view has no file, so its caption carries the image's name.
struct CaptionCase {
    int32_t TYP;
    const char* file;
    const char* german;
    const char* english;
};

TEST_F(TextWindowTest, CaptionPerViewInBothLanguages) {
    const CaptionCase cases[] = {
        {0, "README.DOC", "README.DOC - als Text", "README.DOC - as text"},
        {1, "GAME.COM", "GAME.COM - als Hex-Dump", "GAME.COM - as hex dump"},
        {2, "GAME.COM", "GAME.COM - Segmentstruktur", "GAME.COM - segment structure"},
        {3, "GAME.COM", "GAME.COM - im 6502-Assembler-Code", "GAME.COM - as 6502 assembler code"},
        {4, "DATA.DAT", "DATA.DAT - als Basic-Listing", "DATA.DAT - as Basic listing"},
        {5, "", "TEST.ATR - Verzeichnis", "TEST.ATR - Directory"},
    };
    for (const CaptionCase& c : cases) {
        // Needed on each pass, because english() left the other language set in the pass before.
        // The caption is made on opening, so the window is opened once per language.
        f.sprache.SPX = 1;
        open(c.TYP, c.file);
        EXPECT_EQ(form->windowTitle().toStdString(), c.german);
        english();
        open(c.TYP, c.file);
        EXPECT_EQ(form->windowTitle().toStdString(), c.english);
    }
}

TEST_F(TextWindowTest, WithoutASelectedFileNothingIsRead) {
    ub.TYP = 1;
    // Row -1 means no selection. The hex dump view would otherwise ask for a start address, so the
    // empty list of inputs shows that it stopped before that.
    form->setSelection(-1, "TEST.ATR");
    form->show();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(f.dialogs.inputs.empty());
}

TEST_F(TextWindowTest, OpeningSetsSizeFontTextsAndShowsTheText) {
    english();
    open(0, "README.DOC");
    EXPECT_EQ(form->size(), QSize(680, 480));
    const QFont font = form->textArea()->font();
    EXPECT_EQ(font.family(), "Courier New");
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_TRUE(font.bold());
    // The file's 0x9B line ends become line breaks, and the one at the very end adds no empty
    // fourth line.
    EXPECT_EQ(lines(), QStringList({"THE ATARI 800", "An Atari", "the atari"}));
    EXPECT_EQ(form->textArea()->textCursor().position(), 0);
    EXPECT_TRUE(form->textArea()->isReadOnly());
    const auto menus = form->findChild<QMenuBar*>()->actions();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[0]->text(), "File");
    EXPECT_EQ(menus[4]->text(), "Help");
    EXPECT_EQ(action(A::Startadr)->text(), "New start adress");
    EXPECT_EQ(action(A::Schliessen)->toolTip(), "Quit text editor modul");
    EXPECT_EQ(form->findChild<QLabel*>("StaticText1")->text(), "data segment");
    EXPECT_FALSE(action(A::Drucker)->isVisible());
    EXPECT_TRUE(action(A::Titel)->isChecked());
    // These belong to the views of segmented files and stay hidden for plain text.
    for (const char* name : {"AdressButton", "StaticText1", "Bevel1", "SegmentUpDown"})
        EXPECT_FALSE(shown(name)) << name;
}

// controls covers the address button, the menu item, the bevel and the caption together. upDown is
// separate, because a disassembly at the run address shows the others without it.
struct SegmentCase {
    const char* name;
    int32_t TYP;
    const char* file;
    std::optional<std::string> answer;
    bool controls, upDown;
    const char* label;
    const char* firstLine;  // first line after the heading; "" = no text at all
};

TEST_F(TextWindowTest, SegmentControlsAfterEachStartAddressAnswer) {
    // The first column is the byte number in the file. Two bytes FF FF and a 4-byte header put
    // segment 1's data at byte 6. Its 32 bytes and the next header put segment 2 at 42, and 16
    // bytes and a header more put segment 3 at 62, so $4004 is byte 62 + 4 = 66. In DATA.DAT byte
    // 16 holds 0x41 + 16 = 0x51.
    const SegmentCase cases[] = {
        {"dump of segment 3", 1, "GAME.COM", "$4004", true, true, "3", "   66 - 4004: 40 40"},
        {"disassembly at RUN", 3, "GAME.COM", "0", true, false, "1 (RUN)", "    6 - 2000:   EA"},
        {"outside every segment", 1, "GAME.COM", "FFFF", true, true, "1", "    6 - 2000: EA EA"},
        {"byte number of a data file", 1, "DATA.DAT", "16", false, false, "",
         "   16 - 0010: 51 52"},
        {"cancelled", 1, "GAME.COM", std::nullopt, false, false, "", ""},
    };
    // The form is reused for all cases, so each opening must also undo the controls left by the
    // one before; the cancelled case has to hide them again.
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued first, because open() shows the form and the question comes during that.
        answer({c.answer});
        open(c.TYP, c.file);
        EXPECT_EQ(shown("AdressButton"), c.controls);
        EXPECT_EQ(action(A::Startadr)->isVisible(), c.controls);
        EXPECT_EQ(shown("Bevel1"), c.controls);
        EXPECT_EQ(shown("StaticText1"), c.controls);
        EXPECT_EQ(shown("SegmentUpDown"), c.upDown);
        EXPECT_EQ(form->segmentLabel()->text().toStdString(), c.label);
        // An empty string in the table stands for a cancelled question, after which no text at all
        // may be shown.
        if (*c.firstLine)
            EXPECT_TRUE(lines().value(1).startsWith(c.firstLine)) << lines().value(1).toStdString();
        else
            EXPECT_EQ(text(), "");
    }
    EXPECT_EQ(form->segmentUpDown()->maximum(), 5);
}

// The window system honours the place of a window only when it is set before the native
// window exists; a question of the opening belongs over the window, so it is shown first.
TEST_F(TextWindowTest, PlacedBeforeItExistsAndAsksOnceShown) {
    QWidget mainWindow;
    // The form is expected 50 to the right of this window's place and 20 below it: 100 + 50 and 80
    // + 20.
    mainWindow.move(100, 80);
    viewers::TTextForm placed(f.disk, ub, &mainWindow);
    std::optional<QPoint> placeWhenCreated;
    // Qt sends WinIdChange when the native window is created. The spy keeps the position at the
    // first such event and ignores later ones, so a move made afterwards cannot hide a wrong start
    // position. Returning false lets the event go on to the form.
    struct CreationSpy : QObject {
        QWidget* window;
        std::optional<QPoint>* at;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::WinIdChange && !*at) *at = window->pos();
            return false;
        }
    } spy;
    spy.window = &placed;
    spy.at = &placeWhenCreated;
    placed.installEventFilter(&spy);
    bool shownWhenAsked = false;
    // Runs while the scripted question is open, the one moment at which the order of showing and
    // asking can be seen.
    f.dialogs.whileAsking = [&] {
        shownWhenAsked = placed.windowHandle() && placed.windowHandle()->isVisible();
    };
    answer({"$4000"});
    ub.TYP = 1;
    placed.setSelection(rowOf("GAME.COM"), "TEST.ATR");
    placed.show();
    // Stops the test here if no native window was created, since the next line reads the value.
    ASSERT_TRUE(placeWhenCreated.has_value());
    EXPECT_EQ(*placeWhenCreated, QPoint(150, 100));
    EXPECT_EQ(f.dialogs.inputs.size(), 1u);
    EXPECT_TRUE(shownWhenAsked);
    placed.reject();
}

TEST_F(TextWindowTest, SteppingSegmentsWithTheUpDownControl) {
    answer({"$4000"});
    open(1, "GAME.COM");
    auto* upDown = form->segmentUpDown();
    // $4000 is the start of segment 3.
    EXPECT_EQ(upDown->position(), 3);
    upDown->stepUp();
    EXPECT_EQ(form->segmentLabel()->text(), "4");
    // Segment 3 ends at byte 77 and the next header takes 78 to 81, so segment 4's data starts at
    // byte 82.
    EXPECT_TRUE(lines().value(1).startsWith("   82 - 5000: 50"));
    upDown->stepUp();
    EXPECT_EQ(form->segmentLabel()->text(), "5");
    const QString last = text();
    // Segment 5 is the last: a further step neither wraps to 1 nor changes the text.
    upDown->stepUp();
    EXPECT_EQ(form->segmentLabel()->text(), "5");
    EXPECT_EQ(text(), last);
    upDown->stepDown();
    EXPECT_EQ(form->segmentLabel()->text(), "4");
}

TEST_F(TextWindowTest, NewStartAddressRestartsOrKeepsTheText) {
    answer({"0"});
    open(3, "GAME.COM");
    // $3008 is 8 bytes into segment 2, whose data starts at byte 42, so the listing begins at byte
    // 50.
    answer({"$3008"});
    action(A::Startadr)->trigger();
    EXPECT_EQ(form->segmentLabel()->text(), "2");
    EXPECT_TRUE(lines().value(1).startsWith("   50 - 3008:   30")) << text().toStdString();
    const QString before = text();
    // An empty optional is a cancelled question: the old listing stays and F_ABBR is set.
    answer({std::nullopt});
    action(A::Startadr)->trigger();
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(ub.F_ABBR);
    EXPECT_EQ(f.dialogs.inputs.back().caption, "Startadresse eingeben");
}

TEST_F(TextWindowTest, FullTextAreaWarnsOnceAndKeepsTheLinesShown) {
    // Lowers the limit so that a 40-byte file is enough to exceed it.
    form->setLineCapacity(3);
    answer({"0"});
    open(1, "DATA.DAT");  // heading and three dump lines would be four
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    // Compares just the first 17 characters, so the rest of the message can change without
    // breaking the test.
    EXPECT_EQ(f.dialogs.messages[0].text.substr(0, 17), "Text ist zu lang ");
    EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(lines().size(), 3);
}

TEST_F(TextWindowTest, ToolbarToggleChangesTheHeightBy40) {
    open(0, "README.DOC");
    action(A::Symbolleiste)->trigger();
    EXPECT_FALSE(action(A::Symbolleiste)->isChecked());
    EXPECT_FALSE(form->toolbar()->isVisible());
    // The window shrinks from 480 to 440 with the toolbar and grows back when it returns.
    EXPECT_EQ(form->height(), 440);
    action(A::Symbolleiste)->trigger();
    EXPECT_TRUE(form->toolbar()->isVisible());
    EXPECT_EQ(form->height(), 480);
    // Hides the toolbar once more, so the reopening below has something to reset.
    action(A::Symbolleiste)->trigger();
    open(0, "README.DOC");  // every opening shows the toolbar again
    EXPECT_TRUE(action(A::Symbolleiste)->isChecked());
    EXPECT_TRUE(form->toolbar()->isVisible());
}

TEST_F(TextWindowTest, ChosenFontLastsForThisOpeningOnly) {
    QFont asked;
    // Replaces the font dialog: it records the font it was offered and answers with one of another
    // size, so the change can be told from the preset.
    form->setFontChooser([&](const QFont& current) {
        asked = current;
        return std::optional<QFont>(QFont("Liberation Mono", 14));
    });
    open(0, "README.DOC");
    action(A::Schriftart)->trigger();
    EXPECT_EQ(asked.pointSize(), 10);
    EXPECT_TRUE(asked.bold());
    // The real dialog keeps an installed monospace preset; OK then keeps the columns.
    EXPECT_TRUE(QFontDatabase::families().contains(asked.family())) << asked.family().toStdString();
    // OK unchanged keeps the style too, also with Qt's German texts (where the dialog names
    // the styles in German).
    QTranslator german;
    // The German Qt texts may not be installed; the translated pass is then left out and the plain
    // one still runs.
    const bool haveGerman =
        german.load(QStringLiteral("qt_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The plain pass must come first, because the translator stays installed once it is added.
    for (bool translated : {false, true}) {
        if (translated && !haveGerman) continue;
        if (translated) QCoreApplication::installTranslator(&german);
        QFontDialog dialog(asked);
        // The dialog is not shown; its current font is what pressing OK without a change would
        // return.
        const QFont ok = dialog.currentFont();
        EXPECT_EQ(ok.family(), asked.family());
        EXPECT_TRUE(QFontInfo(ok).fixedPitch());
        EXPECT_TRUE(QFontInfo(ok).bold()) << translated;
        EXPECT_FALSE(QFontInfo(ok).italic()) << translated;
        EXPECT_EQ(ok.pointSize(), 10);
    }
    // Takes the German texts out again before the window is reopened. It does no harm if the
    // translator was not installed.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(form->textArea()->font().pointSize(), 14);
    // Reopening brings back the preset size of 10, so the chosen 14 is not remembered.
    open(0, "README.DOC");
    EXPECT_EQ(form->textArea()->font().pointSize(), 10);
}

TEST_F(TextWindowTest, HelpAndCloseCommands) {
    int helpCalls = 0;
    // The handler takes the place of the real help, so the test only counts the calls.
    form->setHelpHandler([&] { ++helpCalls; });
    open(0, "README.DOC");
    action(A::Inhalt)->trigger();
    EXPECT_EQ(helpCalls, 1);
    EXPECT_EQ(action(A::Inhalt)->shortcut(), QKeySequence("F1"));
    action(A::Schliessen)->trigger();
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace korvel::test

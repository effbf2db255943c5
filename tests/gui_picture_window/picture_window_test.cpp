// The picture window: status fields, palette command, invert, repaint after a palette change,
// file colours of Graphics 15, toolbar toggle and re-activation.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "graphics/picture_status.h"
#include "picture_fixture.h"

namespace korvel::test {
namespace {

using graphics::BildAction;

// One opened file and the four status texts expected for it. SPX selects the language, 1 for
// German and 2 for English.
struct StatusCase {
    const char* what;
    int32_t MODE, TYP;
    std::vector<uint8_t> file;
    int32_t SPX;
    std::array<const char*, 4> fields;
};

// The default 0x55 is 01 01 01 01, so a four-colour view gets pixel value 1 everywhere.
std::vector<uint8_t> bytes(std::size_t n, uint8_t value = 0x55) {
    return std::vector<uint8_t>(n, value);
}

class StatusFields : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusFields, ShowFormatSizeAndCompression) {
    const StatusCase& c = GetParam();
    PictureFixture f;
    // The fixture has already built the window, so the expected texts only appear if the window
    // reads SPX when it is opened.
    f.sprache.SPX = c.SPX;
    f.open(c.MODE, c.TYP, c.file);
    // The panel counts its fields from 1 and the array from 0: field(1) is compared with
    // fields[0].
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(f.form->statusPanel()->field(n)->text().toStdString(), c.fields[n - 1])
            << c.what << " field " << n;
    // The picture size does not follow the column count in the status: 160 or 80 columns are still
    // drawn 320 wide, each pixel 2 or 4 across. A font of 1024 bytes has 8192 bits, exactly 128 *
    // 64.
    EXPECT_EQ(f.form->picture().size(), c.MODE == 0 ? QSize(128, 64) : QSize(320, 192));
}

// The two Koala cases share their records and differ in the compression byte of the header, 1 for
// vertical and 2 for horizontal. Fonts have no size or compression to show, hence the dashes.
INSTANTIATE_TEST_SUITE_P(
    PictureWindow, StatusFields,
    ::testing::Values(
        StatusCase{"gr8 de",
                   1,
                   0,
                   bytes(7680),
                   1,
                   {"Graphics 8 (mono)", "320 Spalten", "192 Zeilen", "unkomprimiert"}},
        StatusCase{"gr15 en",
                   1,
                   1,
                   bytes(7680),
                   2,
                   {"Graphics 15 (4 colors)", "160 columns", "192 lines", "uncompressed"}},
        StatusCase{"gtia de",
                   1,
                   2,
                   bytes(7680),
                   1,
                   {"GTIA-Mode (16 Farben)", "80 Spalten", "192 Zeilen", "unkomprimiert"}},
        StatusCase{
            "koala vertical en",
            1,
            3,
            koalaFile(1, {0x05, 0x55}),
            2,
            {"Koala-Illustrator (4 colors)", "160 columns", "192 lines", "vertical compressed"}},
        StatusCase{"koala horizontal de",
                   1,
                   3,
                   koalaFile(2, {0x05, 0x55}),
                   1,
                   {"Koala-Illustrator (4 Farben)", "160 Spalten", "192 Zeilen",
                    "horizontal komprimiert"}},
        StatusCase{"mono font en", 0, 0, bytes(1024), 2, {"character set", "---", "---", "---"}},
        StatusCase{"colour font de", 0, 1, bytes(1024), 1, {"Zeichensatz", "---", "---", "---"}}));

TEST(PictureWindow, KoalaWithUnknownCompressionShowsTheMessageOnceAndEmptyFields) {
    PictureFixture f;
    // Compression type 0 is neither of the two known ones. Opening also paints the window, so the
    // count of exactly one message shows that painting does not repeat it.
    f.open(1, 3, koalaFile(0, {0x05, 0x55}));
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].text, "unbekanntes Bildformat");
    EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Error);
    EXPECT_EQ(f.form->statusPanel()->field(1)->text(), "");
    EXPECT_EQ(f.pixel(100, 100), 0x000000u);
}

TEST(PictureWindow, PaletteCommandOnlyForColourViews) {
    struct Case {
        int32_t MODE, TYP;
        bool enabled;
    };
    // Monochrome views, TYP 0 in both modes, have no colours to choose. Every other pair listed
    // has the command enabled.
    for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{1, 2, true}, Case{1, 3, true},
                          Case{0, 0, false}, Case{0, 1, true}}) {
        PictureFixture f;
        // The data is deliberately short, a bare Koala header or 1024 bytes, since the command
        // depends on MODE and TYP and not on the file's length.
        f.open(c.MODE, c.TYP, c.TYP == 3 ? koalaFile(1, {}) : bytes(1024));
        EXPECT_EQ(f.form->action(BildAction::Palette1)->isEnabled(), c.enabled)
            << "MODE " << c.MODE << " TYP " << c.TYP;
    }
}

TEST(PictureWindow, F10OpensNoColourDialogForGraphics8) {
    PictureFixture f;
    f.open(1, 0, bytes(7680));
    f.palette.F_CHG = true;  // the palette command would clear it
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(f.form.get(), &f10);
    EXPECT_TRUE(f.palette.F_CHG);
    // A hidden dialog alone could also mean one that was opened and closed again; the untouched
    // F_CHG above rules that out.
    EXPECT_FALSE(f.farb->isVisible());
}

TEST(PictureWindow, CaptionIsTheUpperCaseNameWithoutBlanks) {
    PictureFixture f;
    // The blank inside the name goes as well as the padding, and ten bytes are enough for a window
    // to open with its caption.
    f.open(1, 0, bytes(10), "pic 1   .gr8");
    EXPECT_EQ(f.form->windowTitle(), "PIC1.GR8");
}

TEST(PictureWindow, InvertComplementsEveryPixelAndTwiceRestores) {
    PictureFixture f;
    f.palette.F_RD = false;
    f.open(1, 1, bytes(7680, 0xC3));  // pixel values 3, 0, 0, 3: blue and black
    // Kept as a whole image so that the second inversion is checked at every pixel, not just at
    // the two samples.
    const QImage before = f.form->picture();
    // A Graphics 15 pixel is two picture pixels wide, so x = 0 shows the first value, 3, and x = 2
    // the second, 0.
    ASSERT_EQ(f.pixel(0, 0), 0x0000FFu);
    ASSERT_EQ(f.pixel(2, 0), 0x000000u);
    f.form->action(BildAction::Invers)->trigger();
    EXPECT_EQ(f.pixel(0, 0), 0xFFFF00u);  // blue becomes yellow
    EXPECT_EQ(f.pixel(2, 0), 0xFFFFFFu);  // black becomes white
    // The key has to run the same command as the menu, and the second complement cancels the
    // first.
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QApplication::sendEvent(f.form.get(), &f11);
    EXPECT_EQ(f.form->picture(), before);
}

// Answers the colour dialog the palette command opens, once it runs modally.
void answerColourDialog(graphics::TFarbForm& farb,
                        QPushButton* (graphics::TFarbForm::*first)() const,
                        QPushButton* (graphics::TFarbForm::*last)() const) {
    // The command does not return until its dialog closes, so the clicks must be queued
    // beforehand; a zero timer fires once the dialog's own event loop runs. Call this directly
    // before triggering the command, with no event processing in between. `first` makes the
    // change, `last` closes the dialog.
    QTimer::singleShot(0, &farb, [&farb, first, last] {
        (farb.*first)()->click();
        (farb.*last)()->click();
    });
}

TEST(PictureWindow, PaletteChangeRepaintsTheInvertedPictureWithTheNewColours) {
    PictureFixture f;
    f.open(1, 1, bytes(7680, 0x40));  // pixel value 1 at the left of every byte
    // Inverting first tells a repaint from a recolouring in place: still inverted, the gray would
    // read 0x7F7F7F and the background 0xFFFFFF.
    f.form->action(BildAction::Invers)->trigger();
    answerColourDialog(*f.farb, &graphics::TFarbForm::preset2Button,
                       &graphics::TFarbForm::okButton);
    f.form->action(BildAction::Palette1)->trigger();
    EXPECT_TRUE(f.palette.F_CHG);
    EXPECT_FALSE(f.palette.F_RD);         // the preset unticked the check box
    EXPECT_EQ(f.pixel(0, 0), 0x808080u);  // preset 2: value 1 is gray
    EXPECT_EQ(f.pixel(2, 0), 0x000000u);  // background black, not inverted
}

TEST(PictureWindow, CancelledPaletteDialogLeavesThePictureAsItIs) {
    PictureFixture f;
    f.open(1, 1, bytes(7680, 0x40));
    f.form->action(BildAction::Invers)->trigger();
    const QImage inverted = f.form->picture();
    // A preset is clicked before Cancel so that there is a change to discard. The picture must
    // stay inverted, which shows that no repaint took place.
    answerColourDialog(*f.farb, &graphics::TFarbForm::preset2Button,
                       &graphics::TFarbForm::cancelButton);
    f.form->action(BildAction::Palette1)->trigger();
    EXPECT_FALSE(f.palette.F_CHG);
    EXPECT_EQ(f.form->picture(), inverted);
}

TEST(PictureWindow, Graphics15FileColoursOnlyWithTheCheckBoxSet) {
    // Both runs open the same file; only the check box state, set before opening, decides between
    // the file's colours and the start palette.
    for (bool F_RD : {true, false}) {
        PictureFixture f;
        f.palette.F_RD = F_RD;
        std::vector<uint8_t> file = bytes(7680, 0x00);
        // Four colour bytes after the 7680 picture bytes make 7684. The first belongs to pixel
        // value 0, which fills this whole picture, and the second to value 1.
        file.insert(file.end(), {0x0F, 0x36, 0xC8, 0x94});  // white, red, lime, navy
        f.open(1, 1, file);
        const graphics::Rgb expected = F_RD ? 0xFFFFFFu : 0x000000u;
        EXPECT_EQ(f.palette.PALETTE[0], expected) << "F_RD " << F_RD;
        EXPECT_EQ(f.palette.PALETTE[1], F_RD ? 0xFF0000u : 0xFF00FFu);
        EXPECT_EQ(f.pixel(100, 100), expected);
    }
}

TEST(PictureWindow, ToolbarToggleAndReturnFromAnotherProgram) {
    PictureFixture f;
    f.open(1, 0, bytes(7680));
    EXPECT_EQ(f.form->size(), QSize(800, 600));
    QAction* toggle = f.form->action(BildAction::Symbolleiste);
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(f.form->toolbar()->isHidden());
    // The window shrinks by the 38 pixels of the hidden toolbar.
    EXPECT_EQ(f.form->height(), 600 - 38);
    f.form->action(BildAction::Invers)->trigger();

    // Called by hand to play the switch to another program. Only together with this does the
    // activation below reset the window; the next test sends the activation alone.
    f.form->applicationStateChanged(Qt::ApplicationInactive);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f.form.get(), &activate);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(f.form->toolbar()->isHidden());
    EXPECT_EQ(f.form->size(), QSize(800, 600));
    EXPECT_EQ(f.pixel(0, 0), 0x000000u);  // a fresh paint: the inversion is gone
}

TEST(PictureWindow, ActivationWithinTheProgramKeepsTheWindowAsItIs) {
    PictureFixture f;
    f.open(1, 0, bytes(7680));
    f.form->action(BildAction::Invers)->trigger();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f.form.get(), &activate);
    // The leftmost bit of 0x55 is 0 and paints black, so white here means that the inversion
    // survived.
    EXPECT_EQ(f.pixel(0, 0), 0xFFFFFFu);
}

TEST(PictureWindow, MenuTextsFollowTheLanguage) {
    PictureFixture f;
    f.sprache.SPX = 2;
    // Graphics 8 disables the palette command, yet its text still has to be translated.
    f.open(1, 0, bytes(10));
    EXPECT_EQ(f.form->menu(0)->title(), "File");
    EXPECT_EQ(f.form->action(BildAction::Palette1)->text(), "Color palette ...");
    EXPECT_EQ(f.form->action(BildAction::Schliessen)->toolTip(), "Quit picture viewer modul");
    EXPECT_EQ(f.form->action(BildAction::Kopieren)->toolTip(), "Copy picture to clipboard");
}

}  // namespace
}  // namespace korvel::test

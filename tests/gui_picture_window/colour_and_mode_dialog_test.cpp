// The colour dialog (undo on Abbruch, OK after a preset, the close box, the picker) and the
// picture-mode dialog (preselection, radio buttons, Abbruch, close box).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <deque>

#include "graphics/colour_dialog.h"
#include "graphics/mode_dialog.h"
#include "picture_fixture.h"

namespace korvel::test {
namespace {

using graphics::Rgb;

// Runs the colour dialog and the picture-mode dialog alone, without a main window. Both work
// directly on data owned by the fixture: the colour dialog on a Palette, the mode dialog on an
// Uebergabe. The tests press the dialog's buttons and then look at that data, mainly to tell the
// ways of leaving apart: OK, Abbruch, Escape and the close box. The texts are taken from `sprache`
// when a dialog is shown.
struct ColourDialog : ::testing::Test {
    lang::Sprache sprache;
    graphics::Palette palette;
    std::deque<std::optional<Rgb>> picks;  // the picker's answers
    std::unique_ptr<graphics::TFarbForm> farb;

    void SetUp() override {
        // Qt needs its application object before the first widget is created.
        guiApp();
        farb = std::make_unique<graphics::TFarbForm>(palette, sprache);
        // Replaces the picker window. Every click on a panel takes one answer, so `picks` must
        // hold enough of them beforehand: front() on an empty deque is undefined.
        farb->setColourPicker([this](Rgb) {
            std::optional<Rgb> answer = picks.front();
            picks.pop_front();
            return answer;
        });
    }
    void show() {
        farb->show();
        QApplication::processEvents();
    }
};

TEST_F(ColourDialog, AbbruchAfterThreeEditsRestoresEverything) {
    palette.PALETTE[5] = 0x123456;
    palette.F_RD = true;
    const auto before = palette.PALETTE;
    show();
    EXPECT_TRUE(farb->checkBox()->isChecked());
    // The middle answer is a cancelled picker, so panel 5 keeps 0x123456 while panels 1 and 15
    // change.
    picks = {0x111111, std::nullopt, 0x333333};
    farb->panel(1)->click();
    farb->panel(5)->click();
    farb->panel(15)->click();
    EXPECT_EQ(palette.PALETTE[1], 0x111111u);
    EXPECT_EQ(palette.PALETTE[15], 0x333333u);
    EXPECT_FALSE(farb->checkBox()->isChecked());
    EXPECT_TRUE(palette.F_CHG);
    farb->cancelButton()->click();
    EXPECT_EQ(palette.PALETTE, before);
    EXPECT_TRUE(palette.F_RD);
    // Abbruch takes back the change mark too, not just the colours and the file-colours flag.
    EXPECT_FALSE(palette.F_CHG);
    EXPECT_FALSE(farb->isVisible());
}

// The click itself sets F_CHG, even though the colour keeps its start value.
TEST_F(ColourDialog, CancelledPickerStillMarksTheDialogChanged) {
    show();
    picks = {std::nullopt};
    farb->panel(3)->click();
    EXPECT_TRUE(palette.F_CHG);
    EXPECT_EQ(palette.PALETTE[3], 0x0000FFu);
}

TEST_F(ColourDialog, OkAfterAPresetStoresTheColoursAndNoFileColours) {
    show();
    farb->preset2Button()->click();
    EXPECT_EQ(farb->panel(15)->styleSheet().contains("#ffff00"), true);
    farb->okButton()->click();
    EXPECT_EQ(palette.PALETTE[1], 0x808080u);
    EXPECT_EQ(palette.PALETTE[15], 0xFFFF00u);
    EXPECT_FALSE(palette.F_RD);
    EXPECT_TRUE(palette.F_CHG);
}

// A preset clears the check box; ticking it again before OK wins, and F_RD ends up true.
TEST_F(ColourDialog, TickingTheCheckBoxAgainKeepsFileColours) {
    show();
    farb->preset1Button()->click();
    farb->checkBox()->click();
    farb->okButton()->click();
    EXPECT_TRUE(palette.F_RD);
    EXPECT_TRUE(palette.F_CHG);
}

// Colours go into the palette at once, but the check box reaches F_RD only through OK. After the
// close box the preset's colours therefore stay while F_RD is still true.
TEST_F(ColourDialog, CloseBoxKeepsEditsButNotTheCheckBox) {
    palette.F_RD = true;
    show();
    farb->preset2Button()->click();
    farb->close();
    EXPECT_EQ(palette.PALETTE[1], 0x808080u);
    EXPECT_TRUE(palette.F_RD);
    EXPECT_TRUE(palette.F_CHG);
}

TEST_F(ColourDialog, TextsFollowTheLanguage) {
    // Set after the dialog was built, so texts fixed in its constructor would fail here.
    sprache.SPX = 2;
    show();
    EXPECT_EQ(farb->windowTitle(), "Color settings");
    EXPECT_EQ(farb->checkBox()->text(), "Colors from picture file");
    EXPECT_EQ(farb->preset2Button()->text(), "Color set 2");
    EXPECT_EQ(farb->cancelButton()->text(), "Cancel");
    EXPECT_EQ(farb->okButton()->text(), "&OK");
}

struct ModeDialog : ::testing::Test {
    lang::Sprache sprache;
    selection::Uebergabe u;
    std::unique_ptr<graphics::TGrModusForm> dialog;

    void SetUp() override {
        guiApp();
        dialog = std::make_unique<graphics::TGrModusForm>(u, sprache);
    }
    // Clears F_ABBR, so that a cancel from an earlier showing cannot pass for one from this
    // showing.
    void show(int32_t TYP) {
        u.TYP = TYP;
        u.F_ABBR = false;
        dialog->show();
        QApplication::processEvents();
    }
};

TEST_F(ModeDialog, PreselectsTheGuessAndARadioButtonSetsTyp) {
    for (int32_t typ = 0; typ < 4; ++typ) {
        show(typ);
        EXPECT_TRUE(dialog->radio(typ)->isChecked()) << typ;
        // show() does nothing on a visible window, so the dialog is hidden to make the next
        // preselection happen.
        dialog->hide();
    }
    show(3);
    dialog->radio(1)->click();
    EXPECT_EQ(u.TYP, 1);
}

// The close box counts as OK here: the chosen mode 2 stays and no cancel is flagged.
TEST_F(ModeDialog, CloseBoxShowsThePictureWithTheCurrentTyp) {
    show(3);
    dialog->radio(2)->click();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(u.F_ABBR);
    EXPECT_EQ(u.TYP, 2);
}

TEST_F(ModeDialog, AbbruchAndEscapeSetTheCancelFlagAndOkDoesNot) {
    show(1);
    dialog->cancelButton()->click();
    EXPECT_TRUE(u.F_ABBR);
    show(1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to a radio button rather than the dialog, since Escape has to work while a control has
    // the focus.
    QApplication::sendEvent(dialog->radio(1), &escape);
    EXPECT_TRUE(u.F_ABBR);
    EXPECT_FALSE(dialog->isVisible());
    show(1);
    dialog->okButton()->click();
    EXPECT_FALSE(u.F_ABBR);
}

TEST_F(ModeDialog, TextsFollowTheLanguage) {
    sprache.SPX = 2;
    show(0);
    EXPECT_EQ(dialog->windowTitle(), "Graphic mode");
    EXPECT_EQ(dialog->radio(3)->text(), "Koala size (4 colors)");
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    EXPECT_EQ(dialog->okButton()->text(), "OK");
}

}  // namespace
}  // namespace korvel::test

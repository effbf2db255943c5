// The colour dialog's and the mode dialog's transitions.
#include <gtest/gtest.h>

#include "graphics/colour_dialog_model.h"
#include "graphics/mode_dialog_model.h"

namespace korvel::graphics {
namespace {

// Runs the colour and mode dialogs without a window by calling their handlers directly. The colour
// model works on the palette it is given: activation keeps a copy, edits change the palette at
// once, and the buttons decide whether the copy comes back and the check box is stored. SetUp
// activates the dialog once, so each test starts from a known, unchanged state.
struct ColourDialog : ::testing::Test {
    Palette pal;
    ColourDialogModel dlg{pal};
    std::array<Rgb, 16> start{};

    void SetUp() override {
        pal.PALETTE[7] = 0x123456;
        pal.F_RD = true;
        pal.F_CHG = true;  // left over from an earlier showing
        start = pal.PALETTE;
        dlg.FormActivate();
    }
    // Preset 2 comes last and overwrites the edit of panel 0, so these steps end with the preset's
    // colours.
    void threeEdits() {
        dlg.PanelClick(0, 0xFF0000);
        dlg.PanelClick(5, std::nullopt);
        dlg.Ausw2ButtonClick();
    }
};

TEST_F(ColourDialog, ActivationShowsPaletteAndFlag) {
    EXPECT_EQ(dlg.panels(), start);
    EXPECT_TRUE(dlg.checkBox());
    EXPECT_FALSE(pal.F_CHG);
    EXPECT_EQ(dlg.FARBE_ALT, start);
    EXPECT_TRUE(dlg.CHECK_ALT);
}

TEST_F(ColourDialog, AbbruchRestoresEverything) {
    threeEdits();
    dlg.CheckBox1Click(false);
    // Cancelling takes back colours already written to the palette and clears the change flag as
    // well.
    dlg.AbbrButtonClick();
    EXPECT_EQ(pal.PALETTE, start);
    EXPECT_TRUE(pal.F_RD);
    EXPECT_FALSE(pal.F_CHG);
}

TEST_F(ColourDialog, OkAfterAPresetStoresTheClearedCheckBox) {
    // This preset reloads the start colours, so entry 7 goes from 0x123456 to black.
    dlg.Ausw1ButtonClick();
    EXPECT_FALSE(dlg.checkBox());
    dlg.OkButtonClick();
    EXPECT_FALSE(pal.F_RD);
    EXPECT_TRUE(pal.F_CHG);
    EXPECT_EQ(pal.PALETTE[7], 0x000000u);
    EXPECT_EQ(pal.PALETTE[1], 0xFF00FFu);
}

TEST_F(ColourDialog, TickingTheBoxAgainBeforeOkKeepsFileColours) {
    dlg.PanelClick(2, 0x00FF00);
    EXPECT_FALSE(dlg.checkBox());
    // Ticking has to follow the edit, because an edit clears the box.
    dlg.CheckBox1Click(true);
    dlg.OkButtonClick();
    EXPECT_TRUE(pal.F_RD);
    EXPECT_EQ(pal.PALETTE[2], 0x00FF00u);
}

TEST_F(ColourDialog, CloseBoxKeepsEditsButNotTheCheckBox) {
    threeEdits();
    dlg.FormClose();
    EXPECT_EQ(pal.PALETTE[0], 0x000000u);  // preset 2 came last
    EXPECT_EQ(pal.PALETTE[1], 0x808080u);
    EXPECT_TRUE(pal.F_RD) << "the cleared check box is not taken over";
    EXPECT_TRUE(pal.F_CHG);
}

TEST_F(ColourDialog, CancelledPickerStillCountsAsAChange) {
    // An empty colour stands for a picker closed without a choice.
    dlg.PanelClick(3, std::nullopt);
    EXPECT_EQ(pal.PALETTE, start);
    EXPECT_TRUE(pal.F_CHG);
    EXPECT_FALSE(dlg.checkBox());
    // Panels run from 0 to 15, so 16 changes nothing.
    dlg.PanelClick(16, 0xFFFFFF);  // no such panel
    EXPECT_EQ(pal.PALETTE, start);
}

TEST(ModeDialog, RadioAbbruchAndCloseBox) {
    selection::Uebergabe u;
    u.TYP = 3;
    ModeDialogModel dlg(u);
    EXPECT_EQ(dlg.checkedButton(), 3);
    dlg.radioClick(1);
    EXPECT_EQ(u.TYP, 1);
    // 4 is outside the buttons 0-3, so the earlier choice stays.
    dlg.radioClick(4);
    EXPECT_EQ(u.TYP, 1);
    // The close box is tested before the cancel button, which sets the flag for good here.
    dlg.FormClose();
    EXPECT_FALSE(u.F_ABBR);
    dlg.Button2Click();
    EXPECT_TRUE(u.F_ABBR);

    lang::Sprache en;
    en.SPX = 2;
    const ModeDialogTexts t = modeDialogTexts(en);
    EXPECT_EQ(t.radios[3], "Koala size (4 colors)");
    EXPECT_EQ(t.caption, "Graphic mode");
    EXPECT_EQ(colourDialogTexts(en).preset2, "Color set 2");
}

}  // namespace
}  // namespace korvel::graphics

#pragma once
// State and transitions of the colour dialog: 16 colour panels, two presets, the check box
// "colours from the picture file", OK, Abbruch (undo everything since activation) and the
// title-bar close (undo nothing, take nothing over). The dialog window forwards its events
// here and paints panels() and checkBox().
#include <array>
#include <optional>
#include <string_view>

#include "graphics/palette.h"
#include "lang/sprache.h"

namespace korvel::graphics {

// The language texts of the colour dialog (F_LAB rows 1-5).
struct ColourDialogTexts {
    std::string_view checkBox, preset1, preset2, cancel, caption;
};
ColourDialogTexts colourDialogTexts(const lang::Sprache& sp);

class ColourDialogModel {
public:
    explicit ColourDialogModel(Palette& palette) : pal_(palette) {}

    // Activation: CHECK_ALT := F_RD, FARBE_ALT := PALETTE, panels from PALETTE, check box :=
    // F_RD, F_CHG := false.
    void FormActivate();
    // Panel n (0-15) was clicked; `chosen` is the picker's colour, nullopt when the picker was
    // cancelled. Either way the panels are refreshed, the check box cleared, F_CHG set.
    // Any other n does nothing.
    void PanelClick(int n, std::optional<Rgb> chosen);
    // Preset 1 (the start palette): F_CHG, panels refreshed, check box cleared.
    void Ausw1ButtonClick();
    // Preset 2 (16 basic colours): F_CHG, panels refreshed, check box cleared.
    void Ausw2ButtonClick();
    // The user set the check box to `checked`: F_CHG := true.
    void CheckBox1Click(bool checked);
    // OK: F_RD := check box; PALETTE and F_CHG stay.
    void OkButtonClick();
    // Abbruch: F_CHG := false, F_RD := CHECK_ALT, PALETTE := FARBE_ALT.
    void AbbrButtonClick();
    // Title-bar close: palette edits stay, F_RD and F_CHG keep their values.
    void FormClose() {}

    const std::array<Rgb, 16>& panels() const { return panels_; }
    bool checkBox() const { return check_; }

    std::array<Rgb, 16> FARBE_ALT{};
    bool CHECK_ALT = false;

private:
    // Panels := PALETTE; check box cleared.
    void FARBENNEU();

    Palette& pal_;
    std::array<Rgb, 16> panels_{};
    bool check_ = false;
};

}  // namespace korvel::graphics

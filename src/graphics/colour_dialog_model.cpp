// Colour dialog transitions.
#include "graphics/colour_dialog_model.h"

#include "lang/text_tables.h"

namespace korvel::graphics {

// Applies each dialog action straight to the shared palette, so cancelling works by writing back
// the snapshot that FormActivate takes. FormActivate must therefore run before AbbrButtonClick.
// Panel clicks and both presets end by refreshing the panels through FARBENNEU, which also clears
// the check box.
ColourDialogTexts colourDialogTexts(const lang::Sprache& sp) {
    auto f = [&](int row) { return sp.tx(lang::F_LAB_ROWS, row); };
    return {f(1), f(2), f(3), f(4), f(5)};
}

void ColourDialogModel::FormActivate() {
    CHECK_ALT = pal_.F_RD;
    FARBE_ALT = pal_.PALETTE;
    FARBENNEU();
    // Has to follow FARBENNEU, which has just cleared check_; set any earlier, the box would show
    // unticked even with F_RD true.
    check_ = pal_.F_RD;
    pal_.F_CHG = false;
}

void ColourDialogModel::PanelClick(int n, std::optional<Rgb> chosen) {
    if (n < 0 || n > 15) return;
    if (chosen) pal_.PALETTE[static_cast<std::size_t>(n)] = *chosen & 0xFFFFFFu;
    FARBENNEU();
    pal_.F_CHG = true;
}

void ColourDialogModel::Ausw1ButtonClick() {
    pal_.F_CHG = true;
    pal_.INITPALETTE();
    FARBENNEU();
}

void ColourDialogModel::Ausw2ButtonClick() {
    pal_.F_CHG = true;
    pal_.PRESET2();
    FARBENNEU();
}

void ColourDialogModel::CheckBox1Click(bool checked) {
    check_ = checked;
    pal_.F_CHG = true;
}

void ColourDialogModel::OkButtonClick() {
    pal_.F_RD = check_;
}

void ColourDialogModel::AbbrButtonClick() {
    pal_.F_CHG = false;
    pal_.F_RD = CHECK_ALT;
    pal_.PALETTE = FARBE_ALT;
}

void ColourDialogModel::FARBENNEU() {
    panels_ = pal_.PALETTE;
    check_ = false;
}

}  // namespace korvel::graphics

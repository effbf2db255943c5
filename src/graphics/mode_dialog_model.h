#pragma once
// State of the picture-mode dialog: four radio buttons bound to TYP (Graphics 8, Graphics 15,
// GTIA, Koala), OK, Abbruch (sets F_ABBR) and the title-bar close (shows the picture with the
// current TYP).
#include <array>
#include <cstdint>
#include <string_view>

#include "lang/sprache.h"
#include "selection/handover.h"

namespace korvel::graphics {

// The language texts of the mode dialog (M_LAB rows 1-6); the OK button keeps "OK".
struct ModeDialogTexts {
    std::array<std::string_view, 4> radios;
    std::string_view cancel, caption;
};
ModeDialogTexts modeDialogTexts(const lang::Sprache& sp);

class ModeDialogModel {
public:
    explicit ModeDialogModel(selection::Uebergabe& u) : u_(u) {}

    // The radio button to check on activation: TYP when it is 0-3, otherwise none (-1).
    int32_t checkedButton() const { return u_.TYP >= 0 && u_.TYP <= 3 ? u_.TYP : -1; }
    // Radio button `index` (0-3) clicked: TYP := index; other indices do nothing.
    void radioClick(int32_t index) {
        if (index >= 0 && index <= 3) u_.TYP = index;
    }
    // OK: closes, nothing else.
    void Button1Click() {}
    // Abbruch: F_ABBR := true; the picture is not shown.
    void Button2Click() { u_.F_ABBR = true; }
    // Title-bar close: F_ABBR stays as it is (false), so the picture is shown.
    void FormClose() {}

private:
    selection::Uebergabe& u_;
};

}  // namespace korvel::graphics

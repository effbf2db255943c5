// Texts of the picture-mode dialog.
#include "graphics/mode_dialog_model.h"

#include "lang/text_tables.h"

namespace korvel::graphics {

ModeDialogTexts modeDialogTexts(const lang::Sprache& sp) {
    auto m = [&](int row) { return sp.tx(lang::M_LAB_ROWS, row); };
    return {{m(1), m(2), m(3), m(4)}, m(5), m(6)};
}

}  // namespace korvel::graphics

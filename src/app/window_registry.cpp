// One place where each secondary window is attached to the command that opens it. A window
// reads the hand-over values (Programm::uebergabe) and the shared tables when it is shown.
#include "app/window_registry.h"

#include "app/about_box.h"
#include "app/help.h"
#include "app/main_window.h"
#include "app/settings_dialog.h"
#include "graphics/colour_dialog.h"
#include "graphics/mode_dialog.h"
#include "graphics/picture_window.h"
#include "sector_editor/edit_form.h"
#include "viewers/text_window.h"

namespace korvel::app {

namespace {

// The colour dialog is shared by the main window's palette command and the picture window.
void attachGraphicsWindows(THauptForm& main) {
    Programm& p = main.programm();
    WindowHooks& hooks = main.hooks();
    auto* farb = new graphics::TFarbForm(p.palette, p.sprache, &main);
    hooks.palette = [farb] { farb->exec(); };
    auto* mode = new graphics::TGrModusForm(p.uebergabe, p.sprache, &main);
    hooks.modeDialog = [mode] { mode->exec(); };
    auto* bild =
        new graphics::TBildForm(p.disk, p.uebergabe, p.palette, p.sprache, p.dialogs, *farb, &main);
    bild->setHelpHandler([&p] { ZEIGEHILFE(p); });
    hooks.pictureWindow = [bild] { bild->exec(); };
}

}  // namespace

void attachStandardWindows(THauptForm& main) {
    WindowHooks& hooks = main.hooks();
    auto* about = new TInfoForm(&main);
    hooks.about = [about] { about->exec(); };
    auto* settings = new TCfgForm(main.programm(), &main);
    hooks.settings = [settings] { settings->exec(); };
    attachGraphicsWindows(main);
    Programm& p = main.programm();
    auto* edit = new sector_editor::TEditForm(p.disk, p.uebergabe, p.dialogs, p.sprache, &main);
    edit->setHelpHandler([&p] { ZEIGEHILFE(p); });
    hooks.sectorEditor = [edit, &p] {
        edit->setImageName(p.openImage);
        edit->exec();
    };
    auto* text = new viewers::TTextForm(p.disk, p.uebergabe, &main);
    text->setHelpHandler([&p] { ZEIGEHILFE(p); });
    hooks.textWindow = [text, &p] {
        text->setSelection(p.atariSelection, p.openImage);
        text->exec();
    };
}

}  // namespace korvel::app

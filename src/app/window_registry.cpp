// One place where each secondary window is attached to the command that opens it. A window
// reads the hand-over values (Programm::uebergabe) and the shared tables when it is shown.
#include "app/window_registry.h"

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/settings_dialog.h"

namespace korvel::app {

void attachStandardWindows(THauptForm& main) {
    WindowHooks& hooks = main.hooks();
    auto* about = new TInfoForm(&main);
    hooks.about = [about] { about->exec(); };
    auto* settings = new TCfgForm(main.programm(), &main);
    hooks.settings = [settings] { settings->exec(); };
}

}  // namespace korvel::app

/*
 * Maps the first argument to a text for the caller to print, or to nothing when the normal start
 * should go on; it prints nothing itself.
 */
#include "app/command_line.h"

#include <string_view>

#include "korvel_version.h"

namespace korvel::app {

namespace {

constexpr std::string_view HELP =
    "korvel: browse, view and edit 8-bit Atari disk images (ATR, XFD)\n"
    "Usage: korvel [FOLDER]\n"
    "\n"
    "Starts the desktop program in the current folder, where it keeps its settings\n"
    "(korvel.cfg) and the working copy of the open image, and lists the ATR and XFD images\n"
    "of FOLDER, or else of the PC folder stored in the settings. The menu entry starts it\n"
    "through korvel-desktop, in a folder of its own. Qt's own options (such as -platform\n"
    "or -style) are taken as well.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit\n"
    "  --version      Print the release number and exit\n";

}  // namespace

std::optional<std::string> commandLineAnswer(int argc, const char* const* argv) {
    // A null first argument counts as none, since a string_view must not be built from a null
    // pointer.
    if (argc < 2 || argv[1] == nullptr) return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") return std::string(HELP);
    // The release number is joined in at compile time, so KORVEL_VERSION must be a string literal.
    if (first == "--version") return std::string("korvel " KORVEL_VERSION "\n");
    return std::nullopt;
}

}  // namespace korvel::app

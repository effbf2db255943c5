#pragma once
// `korvel --help` and `korvel --version`: answered on stdout before any window is made, so
// that they work without a display (the manual page is made from them at build time).
#include <optional>
#include <string>

namespace korvel::app {

// The text to print when the first argument asks for the help or the release number; nothing
// when it names a folder to list, or when there is no argument. Only the first argument
// counts, as only the first is read as a folder.
std::optional<std::string> commandLineAnswer(int argc, const char* const* argv);

}  // namespace korvel::app

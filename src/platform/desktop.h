#pragma once
// The desktop services the main window needs besides message boxes: the folder and save
// dialogs and handing a document to the user's viewer. The program answers with Qt, tests from
// a script.
#include <optional>
#include <string>
#include <string_view>

namespace korvel::platform {

struct Desktop {
    virtual ~Desktop() = default;
    // Lets the user pick a folder, starting in `start`; the folder without trailing "/", or
    // nullopt when cancelled.
    virtual std::optional<std::string> chooseFolder(std::string_view start) = 0;
    // Asks for a file to write: initial folder `folder`, proposed name `name`, no type filter;
    // the full path, or nullopt when cancelled.
    virtual std::optional<std::string> saveFileName(std::string_view folder,
                                                    std::string_view name) = 0;
    // Opens `path` with the application the desktop associates with it; no command line is
    // built, so any character in the path is safe. Does not wait. False when the desktop
    // reports that it could not hand the document to any program.
    virtual bool openDocument(const std::string& path) = 0;
};

}  // namespace korvel::platform

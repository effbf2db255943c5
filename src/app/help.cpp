/*
 * Tries the start folder's document first, then the one in each extra help folder in order, and
 * opens the first that is a regular file.
 */
#include "app/help.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/folder_paths.h"
#include "lang/desktop_texts.h"

namespace korvel::app {

void ZEIGEHILFE(Programm& p) {
    std::vector<std::string> candidates = {helpFilePath(p.disk.STAMMPFAD, p.sprache)};
    for (const std::string& folder : p.helpFolders)
        candidates.push_back(helpFilePath(folder, p.sprache));
    for (const std::string& HFILE : candidates) {
        std::error_code ec;
        // With the error code a failed lookup counts as not found instead of throwing.
        if (std::filesystem::is_regular_file(HFILE, ec)) {
            if (!p.desktop.openDocument(HFILE))
                p.dialogs.message(
                    lang::desktopMessage(p.sprache, lang::DESKTOP_NO_PDF_VIEWER, HFILE),
                    platform::Icon::Error, platform::Buttons::Ok);
            // Ends the search even when no viewer took the document, so only one box appears.
            return;
        }
    }
    p.dialogs.message(p.sprache.tx(lang::ERRMSG_ROWS, 3), platform::Icon::Error,
                      platform::Buttons::Ok);
}

}  // namespace korvel::app

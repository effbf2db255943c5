#include "app/help.h"

#include <filesystem>

#include "app/folder_paths.h"

namespace korvel::app {

void ZEIGEHILFE(Programm& p) {
    const std::string HFILE = helpFilePath(p.disk.STAMMPFAD, p.sprache);
    std::error_code ec;
    if (std::filesystem::is_regular_file(HFILE, ec)) {
        p.desktop.openDocument(HFILE);
        return;
    }
    p.dialogs.message(p.sprache.tx(lang::ERRMSG_ROWS, 3), platform::Icon::Error,
                      platform::Buttons::Ok);
}

}  // namespace korvel::app

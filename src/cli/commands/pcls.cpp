// korvel-cli pcls: the PC list lines of a folder, as the main window shows them.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "common/io_error.h"
#include "disk/host/pc_folder.h"

namespace korvel::cli::inline commands {

namespace {

// False after reporting a folder that is missing or cannot be read.
bool checkFolder(CliSession& session, const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        session.reportError(session.tx(lang::H_MSG_ROWS, 5), folder);
        return false;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        session.reportError(common::ioErrorWords(common::ioCodeFromErrno(errno)), folder);
        return false;
    }
    closedir(dir);
    return true;
}

int runPcls(CliSession& session, const std::string& folder) {
    if (!checkFolder(session, folder)) return EXIT_ERROR;
    auto pc = std::make_unique<disk::PcFolder>();
    const int32_t last = pc->PCLISTE(folder.back() == '/' ? folder : folder + '/');
    std::string out;
    for (const std::string& line : pc->ZEIGEPCFILES(last)) out += line + '\n';
    return writeStdout(session, out) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerPclsCommand(CLI::App& app, CliSession& session) {
    auto folder = std::make_shared<std::string>();
    if (CLI::App* cmd =
            session.addCommand(app, "pcls", "List the subfolders and disk images of a PC folder",
                               [&session, folder] { return runPcls(session, *folder); }))
        cmd->add_option("FOLDER", *folder, "PC folder")->required();
}

}  // namespace korvel::cli::inline commands

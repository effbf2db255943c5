// korvel-cli: the disk core on the command line. Exit status 0 done, 1 an error reported on
// stderr (in the --lang language), 2 a usage error.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string_view>

#include "cli/cli_session.h"
#include "korvel_version.h"

// The command files, one line each, in the order of the help: the function a file of commands/
// defines to add its command (or its family of commands that share one runner; see
// cli/cli_session.h). A new command file adds its line here and nothing else.
#define KORVEL_CLI_COMMAND_FILES(X) \
    X(registerInfoCommand)          \
    X(registerPclsCommand)          \
    X(registerLsCommand)            \
    X(registerGetCommand)           \
    X(registerTextCommand)          \
    X(registerRenderCommand)        \
    X(registerFileViewCommands)     \
    X(registerTreeCommand)          \
    X(registerSectorCommand)        \
    X(registerCheckCommand)         \
    X(registerMapCommand)           \
    X(registerUndeleteCommand)      \
    X(registerDiffCommand)          \
    X(registerExtractCommand)       \
    X(registerNewCommand)           \
    X(registerPutCommand)           \
    X(registerPathCommands)         \
    X(registerBuildCommand)         \
    X(registerIndexCommand)         \
    X(registerFindCommand)          \
    X(registerDupesCommand)         \
    X(registerBootCommand)          \
    X(registerBootDiskCommand)      \
    X(registerConvertCommand)

namespace korvel::cli::inline commands {
#define KORVEL_CLI_DECLARE(fn) void fn(CLI::App& app, CliSession& session);
KORVEL_CLI_COMMAND_FILES(KORVEL_CLI_DECLARE)
#undef KORVEL_CLI_DECLARE
}  // namespace korvel::cli::inline commands

namespace {

constexpr int EXIT_USAGE = 2;

bool isHelpFlag(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// `korvel-cli --version` as CLI11 answers it, before anything is built for the parse.
bool answeredVersion(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) != "--version") return false;
    std::cout << "korvel-cli " KORVEL_VERSION << std::endl;
    return true;
}

// Answers `korvel-cli --help` and `korvel-cli COMMAND --help` the way
// CLI11's parse does (the same text, exit status 0) but without it: the parse reports them by
// throwing, and the first exception of a process costs more than the whole answer. Returns
// false for every other command line, which the parse handles as before.
bool answeredHelp(const CLI::App& app, int argc, char** argv) {
    if (argc == 2 && isHelpFlag(argv[1])) {
        std::cout << app.help();
        return true;
    }
    if (argc == 3 && isHelpFlag(argv[2])) {
        for (const CLI::App* cmd : app.get_subcommands({})) {
            if (cmd->get_name() != argv[1]) continue;
            std::cout << cmd->help(app.get_name());
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvel::cli;
    if (answeredVersion(argc, argv)) return 0;
    CliSession session;
    session.chosenCommand = commandNamed(argc, argv);
    CLI::App app{
        "korvel-cli: list, read, check, change and build 8-bit Atari disk images (ATR, XFD)",
        "korvel-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "korvel-cli " KORVEL_VERSION);
    session.addLanguageOption(app);
#define KORVEL_CLI_REGISTER(fn) fn(app, session);
    KORVEL_CLI_COMMAND_FILES(KORVEL_CLI_REGISTER)
    if (app.get_subcommands({}).empty()) {
        // No such command: list them all for CLI11's message and --help.
        session.chosenCommand.clear();
        KORVEL_CLI_COMMAND_FILES(KORVEL_CLI_REGISTER)
    }
#undef KORVEL_CLI_REGISTER
    if (answeredHelp(app, argc, argv)) return 0;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : EXIT_USAGE;
    }
    return session.exitCode;
}

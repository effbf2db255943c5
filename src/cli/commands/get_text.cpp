// korvel-cli get (the raw bytes of an Atari file, any length) and text (its plain-text view).
#include "cli/commands/boot_views.h"
#include "cli/output/cli_output.h"
#include "cli/cli_session.h"
#include "viewers/text_view.h"

namespace korvel::cli::inline commands {

namespace {

// Two commands that read one file out of an Atari image: one hands on its bytes unchanged, the
// other turns them into lines of text. Both runners have the session select the file first and
// only then read from session.disk(), because the selection is what they find in session.handover.
// The options sit in shared objects that the command callbacks hold, so they outlive the
// registration call.
struct GetOptions {
    std::string image;
    std::string atariPath;  // with --boot: the output file
    std::string output;
    bool boot = false;
    CLI::Option* pathOption = nullptr;
};

struct TextOptions {
    std::string image;
    std::string atariPath;
    int eol = 155;  // ATASCII end of line
};

int runGet(CliSession& session, const GetOptions& o) {
    // With --boot no Atari path is needed, so the second positional serves as the output file; a
    // name given with -o wins over it.
    if (o.boot) return runBootGet(session, o.image, o.output.empty() ? o.atariPath : o.output);
    // ATARIPATH cannot be marked required at registration, since --boot works without it, so its
    // absence is caught here.
    if (o.pathOption->count() == 0) throw CLI::RequiredError("ATARIPATH");
    if (!session.selectFile(o.image, o.atariPath)) return EXIT_ERROR;
    bool complete = true;
    const std::vector<uint8_t> bytes =
        session.disk().readWholeFile(session.handover.SEK_NR, &complete);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeOutput(session, o.output, view)) return EXIT_ERROR;
    // What the chain gave is kept for salvage, but a damaged file is no success.
    return complete ? EXIT_OK : session.fail(CLI_CHAIN_CUT, o.atariPath);
}

int runText(CliSession& session, const TextOptions& o) {
    if (!session.selectFile(o.image, o.atariPath)) return EXIT_ERROR;
    // The code has to be set before TEXT runs on this disk. The cast loses nothing, as --eol is
    // checked to lie in 0 to 255.
    session.disk().EOLC = static_cast<uint8_t>(o.eol);
    TextCollector lines;
    viewers::GenContext ctx(session.disk(), session.handover);
    viewers::TEXT(ctx, lines);
    // A cut text is only noted: the collected lines are still printed and the exit status depends
    // on the write alone.
    if (session.handover.I_MAX >= disk::PUFF_MAX - 1) session.note(CLI_TEXT_CUT, o.atariPath);
    return writeStdout(session, lines.text) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerFileCommands(CLI::App& app, CliSession& session) {
    auto get = std::make_shared<GetOptions>();
    if (CLI::App* cmd = session.addCommand(app, "get", "Write the raw bytes of an Atari file",
                                           [&session, get] { return runGet(session, *get); })) {
        cmd->add_option("IMAGE", get->image, "ATR or XFD disk image")->required();
        get->pathOption =
            cmd->add_option("ATARIPATH", get->atariPath,
                            "The file, e.g. GAMES>PACMAN.COM (with --boot: the file to write)");
        cmd->add_option("-o,--output", get->output, "Write to this file instead of stdout");
        cmd->add_flag("--boot", get->boot, "Write the bytes the OS loads at boot (sectors 1..N)");
    }

    auto text = std::make_shared<TextOptions>();
    if (CLI::App* cmd = session.addCommand(app, "text", "Print an Atari text file as UTF-8 lines",
                                           [&session, text] { return runText(session, *text); })) {
        cmd->add_option("IMAGE", text->image, "ATR or XFD disk image")->required();
        cmd->add_option("ATARIPATH", text->atariPath, "The file, e.g. DOCS>README.TXT")->required();
        cmd->add_option("--eol", text->eol, "End-of-line code (default 155)")
            ->check(CLI::Range(0, 255));
    }
}

}  // namespace korvel::cli::commands

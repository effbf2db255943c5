// korvel-cli text: an Atari text file as UTF-8 lines, as the text window shows it.
#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "viewers/text_view.h"

namespace korvel::cli::inline commands {

namespace {

struct TextOptions {
    std::string image;
    std::string atariPath;
    // An int, limited to 0-255 by the option's check, so the narrowing in runText loses nothing.
    int eol = 155;  // ATASCII end of line
};

// The file is selected and the line end code set before TEXT runs, which reads both through the
// context. The lines gather in memory and go out in one write.
int runText(CliSession& session, const TextOptions& o) {
    if (!session.selectFile(o.image, o.atariPath)) return EXIT_ERROR;
    session.disk().EOLC = static_cast<uint8_t>(o.eol);
    TextCollector lines;
    viewers::GenContext ctx(session.disk(), session.handover);
    viewers::TEXT(ctx, lines);
    // I_MAX is the last index, so PUFF_MAX - 1 means a full buffer. The note does not change the
    // exit code; the text that fitted is still printed.
    if (session.handover.I_MAX >= disk::PUFF_MAX - 1) session.note(CLI_TEXT_CUT, o.atariPath);
    return writeStdout(session, lines.text) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerTextCommand(CLI::App& app, CliSession& session) {
    auto text = std::make_shared<TextOptions>();
    if (CLI::App* cmd = session.addCommand(app, "text", "Print an Atari text file as UTF-8 lines",
                                           [&session, text] { return runText(session, *text); })) {
        cmd->add_option("IMAGE", text->image, "ATR or XFD disk image")->required();
        cmd->add_option("ATARIPATH", text->atariPath, "The file, e.g. DOCS>README.TXT")->required();
        cmd->add_option("--eol", text->eol, "End-of-line code (default 155)")
            ->check(CLI::Range(0, 255));
    }
}

}  // namespace korvel::cli::inline commands

// korvel-cli hex, segments, disasm and basic: the text window's generators on the command
// line. Each prints exactly the lines the window shows; the start-address box is answered with
// --start, the segment up/down control with --segment. disasm --source writes ca65 source that
// assembles back to the file instead.
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "cli/commands/boot_views.h"
#include "cli/jobs/view_range.h"
#include "cli/output/cli_output.h"
#include "viewers/asm_source.h"
#include "viewers/basic_listing.h"
#include "viewers/disassembler.h"
#include "viewers/hex_dump.h"
#include "viewers/segment_view.h"
#include "viewers/start_address.h"

namespace korvel::cli::inline commands {

namespace {

struct ViewOptions {
    std::string image;
    std::string atariPath;
    std::string start = "0";         // what the user types into the start-address box
    std::optional<int32_t> segment;  // hex only: the up/down control moved to this number
    bool source = false;             // disasm: ca65 source of the whole file
    bool symbols = false;            // with source: register and OS variable names
    std::string org = "2000";        // with source: load address of a file that is no load file
    std::string dialect = "auto";    // basic: atari, turbo or auto (Turbo when its tokens occur)
    bool boot = false;               // disasm: the boot sectors at their load address
    CLI::Option* pathOption = nullptr;
};

// Display modes of the text window (TYP).
enum ViewMode : int32_t { HEX = 1, SEGMENTS = 2, DISASM = 3, BASIC = 4 };

// A 16-bit address typed as hex: "2000", "$2000" or "0x2000".
std::optional<uint16_t> parseOrg(std::string_view text) {
    if (text.starts_with('$'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    uint32_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::string checkOrg(const std::string& text) {
    return parseOrg(text) ? std::string() : "expected a hex address from 0 to FFFF";
}

viewers::BasicDialect basicDialect(const std::string& option, std::span<const uint8_t> data) {
    if (option == "atari") return viewers::BasicDialect::Atari;
    if (option == "turbo") return viewers::BasicDialect::Turbo;
    return viewers::detectBasicDialect(data);
}

// disasm --source: the whole file (not only the viewer's first 32 KiB) as ca65 source.
int runSource(CliSession& session, const ViewOptions& o) {
    if (!session.selectFile(o.image, o.atariPath)) return EXIT_ERROR;
    bool complete = true;
    const std::vector<uint8_t> bytes =
        session.disk().readWholeFile(session.handover.SEK_NR, &complete);
    viewers::SourceOptions options;
    options.org = *parseOrg(o.org);
    options.symbols = o.symbols;
    options.title = o.atariPath;
    if (!writeStdout(session, viewers::ca65Source(bytes, options))) return EXIT_ERROR;
    return complete ? EXIT_OK : session.fail(CLI_CHAIN_CUT, o.atariPath);
}

// Runs the generator of `mode` on the file ATARIPATH; 1 when the generator showed an error box
// (not a load file, not Atari BASIC), the lines shown so far are printed all the same.
int runView(CliSession& session, const ViewOptions& o, ViewMode mode) {
    if (o.boot) return runBootDisasm(session, o.image, o.source, o.symbols);
    if (o.pathOption->count() == 0) throw CLI::RequiredError("ATARIPATH");
    if (o.source) return runSource(session, o);
    if (!session.selectFile(o.image, o.atariPath)) return EXIT_ERROR;
    disk::AtariDisk& d = session.disk();
    selection::Uebergabe& ub = session.handover;
    ub.TYP = mode;
    viewers::GenContext ctx(d, ub);
    viewers::openFile(ctx, ub.I_AKT);
    session.dialogs.inputAnswer = o.start;
    const int errorsBefore = session.dialogs.errorsShown;

    TextCollector lines;
    switch (mode) {
        case HEX:
            viewers::HEXDUMP(ctx, lines);
            break;
        case SEGMENTS:
            viewers::SEGM(ctx, lines);
            break;
        case DISASM:
            viewers::ASSEMBL(ctx, lines);
            break;
        case BASIC:
            ub.I_MAX = d.LESEFILE(ub.SEK_NR);
            viewers::basicListBuffer(ctx, lines, basicDialect(o.dialect, ctx.data()));
            break;
    }
    // Checked once the generator has read the file, so that it is read only once.
    if (mode == HEX || mode == DISASM) checkViewRange(session, ctx, o.start, o.segment);
    if (mode == HEX && o.segment) {
        TextCollector stepped;
        if (viewers::SegmentUpDownClick(ctx, *o.segment, stepped)) lines = std::move(stepped);
    }
    if (!writeStdout(session, lines.text)) return EXIT_ERROR;
    return session.dialogs.errorsShown > errorsBefore ? EXIT_ERROR : EXIT_OK;
}

void addFileView(CLI::App& app, CliSession& session, const std::string& name,
                 const std::string& description, ViewMode mode) {
    auto o = std::make_shared<ViewOptions>();
    CLI::App* cmd = session.addCommand(app, name, description,
                                       [&session, o, mode] { return runView(session, *o, mode); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->image, "ATR or XFD disk image")->required();
    o->pathOption = cmd->add_option("ATARIPATH", o->atariPath, "The file, e.g. GAMES>PACMAN.COM");
    if (mode != DISASM) o->pathOption->required();
    if (mode == HEX || mode == DISASM)
        cmd->add_option("--start", o->start,
                        "Start address in hex for a load file ($2000), else a byte number; "
                        "default 0");
    if (mode == DISASM) {
        cmd->add_flag("--boot", o->boot,
                      "Disassemble the boot sectors at their load address (no ATARIPATH)");
        CLI::Option* source = cmd->add_flag(
            "--source", o->source,
            "Write ca65 source of the whole file that cl65 -t none assembles back to it");
        cmd->add_flag("--symbols", o->symbols,
                      "With --source: name hardware registers and OS variables")
            ->needs(source);
        cmd->add_option("--org", o->org,
                        "With --source: load address in hex of a file that is no load file "
                        "(default 2000)")
            ->check(CLI::Validator(checkOrg, "ADDRESS"))
            ->needs(source);
    }
    if (mode == BASIC)
        cmd->add_option("--dialect", o->dialect,
                        "atari, turbo (Turbo-BASIC XL) or auto: turbo when the program uses its "
                        "tokens (default)")
            ->transform(CLI::IsMember({"atari", "turbo", "auto"}, CLI::ignore_case));
    if (mode == HEX)
        cmd->add_option("--segment", o->segment, "Show this segment of a load file (1 = first)");
}

}  // namespace

void registerFileViewCommands(CLI::App& app, CliSession& session) {
    addFileView(app, session, "hex", "Print a file as hex dump", HEX);
    addFileView(app, session, "segments", "Print the segments of a binary load file", SEGMENTS);
    addFileView(app, session, "disasm", "Print a file as 6502 assembler code", DISASM);
    addFileView(app, session, "basic", "Print an Atari BASIC or Turbo-BASIC XL program as listing",
                BASIC);
}

}  // namespace korvel::cli::inline commands

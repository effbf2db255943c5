// korvel-cli sector: one sector of an image as hex and character lines.
#include <algorithm>
#include <memory>

#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "sector_editor/image_writer.h"
#include "sector_editor/sector_dump.h"

namespace korvel::cli::inline commands {

namespace {

struct SectorOptions {
    std::string image;
    std::string number;
};

int runSector(CliSession& session, const SectorOptions& o) {
    const int32_t nr = sector_editor::parseSectorNumber(o.number).value_or(0);
    if (!session.openImage(o.image, true)) return EXIT_ERROR;
    disk::AtariDisk& d = session.disk();
    if (nr < 1 || nr > d.SEK_MAX)
        return session.fail(CLI_SECTOR_OUTSIDE,
                            o.number + " (1-" + std::to_string(d.SEK_MAX) + ")");
    const int32_t length = std::min(d.READATSEKTOR(nr), sector_editor::storedSectorLength(d, nr));
    if (length <= 0) return session.fail(CLI_SECTOR_OUTSIDE, o.number);
    std::string out;
    for (const std::string& line :
         sector_editor::sectorDumpLines({d.APUFFER.data(), static_cast<std::size_t>(length)}))
        out += line + '\n';
    return writeStdout(session, out) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

void registerSectorCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<SectorOptions>();
    CLI::App* cmd = session.addCommand(app, "sector", "Show one sector as hex and characters",
                                       [&session, o] { return runSector(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->image, "ATR or XFD disk image")->required();
    cmd->add_option("N", o->number, "Sector number, decimal or $hex")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& text) {
                return sector_editor::parseSectorNumber(text) ? std::string()
                                                              : "N must be decimal or $hex";
            },
            "N", "sector number"));
}

}  // namespace korvel::cli::inline commands

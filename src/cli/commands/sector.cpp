// korvel-cli sector: one sector of an image as hex and character lines.
#include <algorithm>
#include <memory>

#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "cli/output/image_identity.h"
#include "cli/texts/identity_texts.h"
#include "common/strings.h"
#include "sector_editor/image_writer.h"
#include "sector_editor/sector_dump.h"

namespace korvel::cli::inline commands {

namespace {

struct SectorOptions {
    std::string image;
    // Kept as text, since $hex is allowed and the error messages repeat it as typed.
    std::string number;
};

// The faults of a copy in words: "CRC error, weak".
std::string copyFaults(CliSession& session, const disk::SectorCopy& c) {
    // Called for copies that are not good. Several faults can apply at once and are joined with
    // commas. The weak mark and the deleted-data status share one word, so a copy with both names
    // it once; any status bit besides CRC and deleted adds the general word.
    std::string text;
    const auto add = [&](IdentityText row) {
        text += (text.empty() ? "" : ", ") + std::string(session.tx(IDENTITY_ROWS, row));
    };
    if (c.status & disk::FDC_CRC_ERROR) add(ID_COPY_CRC);
    if (c.weak || (c.status & disk::FDC_DELETED)) add(ID_COPY_WEAK);
    if (c.status & ~(disk::FDC_CRC_ERROR | disk::FDC_DELETED)) add(ID_COPY_OTHER);
    return text;
}

// Ends every line with a newline, so the parts that runSector joins need no separators of their
// own.
std::string dumpText(std::span<const uint8_t> bytes) {
    std::string out;
    for (const std::string& line : sector_editor::sectorDumpLines(bytes)) out += line + '\n';
    return out;
}

// A protected disk's sector as the drive finds it: each copy with its controller status, or
// the note that the disk has none (the view shows zeros).
std::string copiesText(CliSession& session, int32_t nr, int32_t length) {
    // A sector without an entry in the protection data yields no text, so the output is then the
    // plain dump alone. An entry with an empty list of copies counts as missing, because all_of is
    // true for no elements.
    const auto& sectors = session.source().protection.sectors;
    const auto it = sectors.find(nr);
    if (it == sectors.end()) return "";
    const std::vector<disk::SectorCopy>& copies = it->second;
    // A sector found nowhere, or only as headers without data, is missing from the disk.
    if (std::all_of(copies.begin(), copies.end(),
                    [](const auto& c) { return (c.status & disk::FDC_NOT_FOUND) != 0; }))
        return std::string(session.tx(IDENTITY_ROWS, ID_SECTOR_MISSING)) + '\n';
    std::string out;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const disk::SectorCopy& c = copies[i];
        const std::string state = c.good() ? std::string(session.tx(IDENTITY_ROWS, ID_COPY_GOOD))
                                           : copyFaults(session, c);
        // Copies are numbered from 1, as in copy 1 of 2. The dump stops at the smaller of the
        // copy's own size and the length shown above: with a length of 128, a copy of 256 bytes is
        // cut to 128 and one of 100 shows 100.
        out += '\n' +
               filledText(session.tx(IDENTITY_ROWS, ID_COPY_LINE),
                          {std::to_string(i + 1), std::to_string(copies.size()),
                           common::DEZTOHEX(c.status, 2), state}) +
               ":\n" +
               dumpText({c.data.data(), std::min(c.data.size(), static_cast<std::size_t>(length))});
    }
    return out;
}

int runSector(CliSession& session, const SectorOptions& o) {
    // Text that is no number becomes 0, which the range test below refuses like any other number
    // outside the disk.
    const int32_t nr = sector_editor::parseSectorNumber(o.number).value_or(0);
    if (!session.openImage(o.image, true)) return EXIT_ERROR;
    disk::AtariDisk& d = session.disk();
    // Possible only after openImage, as SEK_MAX belongs to the opened disk.
    if (nr < 1 || nr > d.SEK_MAX)
        return session.fail(CLI_SECTOR_OUTSIDE,
                            o.number + " (1-" + std::to_string(d.SEK_MAX) + ")");
    // Reads the sector into APUFFER and shows no more bytes than the image stores for it.
    const int32_t length = std::min(d.READATSEKTOR(nr), sector_editor::storedSectorLength(d, nr));
    // Must stay ahead of the casts to size_t, where a negative length would turn into a huge one.
    if (length <= 0) return session.fail(CLI_SECTOR_OUTSIDE, o.number);
    const std::string out = dumpText({d.APUFFER.data(), static_cast<std::size_t>(length)}) +
                            copiesText(session, nr, length);
    return writeStdout(session, out) ? EXIT_OK : EXIT_ERROR;
}

}  // namespace

// The options are shared with the callback, which runs only after parsing has filled them.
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
                // Checks the spelling only. Whether the number lies on the disk is known once
                // runSector has opened the image.
                return sector_editor::parseSectorNumber(text) ? std::string()
                                                              : "N must be decimal or $hex";
            },
            "N", "sector number"));
}

}  // namespace korvel::cli::inline commands

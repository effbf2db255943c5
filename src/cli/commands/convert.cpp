// korvel-cli convert: any image korvel-cli reads (packed, DiskComm, XFD, cut short) written as a
// plain ATR image.
#include <sys/stat.h>

#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "cli/jobs/image_change.h"
#include "cli/output/cli_output.h"
#include "cli/texts/identity_texts.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/containers/convert_image.h"
#include "disk/image/image_save.h"

namespace korvel::cli::inline commands {

namespace {

// runConvert makes its refusals first and writes last: the output name, the input image, whether
// the target may be created, and whether it already exists. Only then does plainAtr build the ATR
// bytes from the opened disk, and saveNewImage stores them. An input that is cut short is still
// converted, with a note in the result line.
struct ConvertOptions {
    std::string input;
    std::string output;
    bool force = false;
};

// lstat looks at a link itself, so a link leading nowhere still counts as existing and needs
// --force.
bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A name that says packed (".gz", ".dcm", ...) or that is no ATR name at all.
bool namesPlainAtr(const std::string& path) {
    // The length test alone would let "GAME.dcm" through, as ".dcm" has four characters like
    // ".atr". Upper-casing makes the two exclusions work in either case.
    return hasImageExtension(path) && imageExtensionLength(path) == 4 &&
           !common::upperAscii(path).ends_with(".DCM") &&
           !common::upperAscii(path).ends_with(".XFD");
}

int runConvert(CliSession& session, const ConvertOptions& o) {
    if (!namesPlainAtr(o.output)) {
        session.reportError(session.tx(IDENTITY_ROWS, ID_OUTPUT_PACKED), o.output);
        return EXIT_ERROR;
    }
    if (!session.openImage(o.input, true)) return EXIT_ERROR;
    // This comes before the --force test, so --force does not lift such a refusal.
    if (const disk::SaveResult r = disk::newImageRefusal(o.output, true); !r.ok())
        return failSave(session, r);
    if (!o.force && pathExists(o.output)) {
        session.reportError(session.tx(IDENTITY_ROWS, ID_OUTPUT_EXISTS), o.output);
        return EXIT_ERROR;
    }
    const disk::AtariDisk& d = session.disk();
    const disk::ImageExtent& extent = session.source().extent;
    // The count is of sectors present, not of those the header promises, so a short image gives a
    // smaller ATR.
    const std::vector<uint8_t> bytes =
        disk::plainAtr(d.recordLength(), extent.presentSectors, d.workingCopy());
    // No bytes means no image could be built; leaving here keeps the target untouched.
    if (bytes.empty()) return session.fail(CLI_SECTOR_OUTSIDE, "1");
    // Written like every new image: through a temporary, never through a link.
    const disk::SaveResult saved = disk::saveNewImage(o.output, bytes, o.force);
    // written() and ok() differ: a save can put the file in place and still report a problem. The
    // result line is then printed first, and the problem decides the exit status at the end.
    if (!saved.written()) return failSave(session, saved);
    std::string line = o.output + ": " + std::string(session.tx(IDENTITY_ROWS, ID_CONVERTED)) +
                       " (" + std::to_string(extent.presentSectors) + " x " +
                       std::to_string(d.recordLength()) + ")";
    if (!extent.complete())
        line += ", " + std::string(session.tx(IDENTITY_ROWS, ID_CONVERT_PARTIAL));
    // Failing to print gives an error status although the image is already written.
    if (!writeStdout(session, line + "\n")) return EXIT_ERROR;
    return saved.ok() ? EXIT_OK : failSave(session, saved);
}

}  // namespace

void registerConvertCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<ConvertOptions>();
    CLI::App* cmd = session.addCommand(
        app, "convert", "Write an image (packed, DiskComm, XFD) as a plain ATR image",
        [&session, o] { return runConvert(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->input, "The image to read")->required();
    cmd->add_option("OUT", o->output, "The ATR image to write (.atr)")->required();
    cmd->add_flag("--force", o->force, "Replace OUT when it exists");
}

}  // namespace korvel::cli::inline commands

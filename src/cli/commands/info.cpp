// korvel-cli info: the geometry and state of images.
#include <nlohmann/json.hpp>
#include <vector>

#include "catalogue/known_image.h"
#include "cli/cli_session.h"
#include "cli/jobs/batch.h"
#include "cli/output/cli_output.h"
#include "cli/output/image_identity.h"
#include "common/byte_escape.h"
#include "common/charsets.h"
#include "common/strings.h"
#include "disk/boot/boot_loader_info.h"
#include "disk/dos2/dos_free_count.h"
#include "disk/sparta/sparta_fs.h"

namespace korvel::cli::inline commands {

namespace {

// Collects the facts about each image as rows that carry a text and a JSON form, so both outputs
// come from one list. Single images and batches both go through infoImage, which opens the image
// in the session, has imageInfo build the rows from the disk now open there, and folds them into
// one outcome. The order in which rows are pushed is the order of the output, in text and in JSON
// alike.
struct InfoOptions {
    std::vector<std::string> images;
    std::vector<std::string> folders;
    bool json = false;
};

// One fact about the image: its "key: value" line and its JSON member.
struct InfoRow {
    // A row with an empty key is left out of the text but still sets its JSON member.
    std::string key;
    std::string jsonKey;
    std::string text;
    nlohmann::ordered_json value;
};

// A SpartaDOS disk: its free sectors come from the bitmap, and the boot sector names the
// volume and the file-system version.
std::vector<InfoRow> withSpartaRows(const disk::AtariDisk& d, std::vector<InfoRow> rows) {
    const disk::SpartaBoot boot = disk::readSpartaBoot(d);
    const disk::SpartaBitmap bitmap = disk::readSpartaBitmap(d, boot);
    // A nonzero outsideSector means there is no count to give: the text shows "-" and the JSON
    // null, so a script cannot take it for zero free sectors.
    if (bitmap.outsideSector != 0)
        rows.push_back({"free sectors", "free_sectors", "-", nullptr});
    else
        rows.push_back(
            {"free sectors", "free_sectors", std::to_string(bitmap.freeCount), bitmap.freeCount});
    rows.push_back({"SpartaDOS", "spartados", "yes", true});
    const std::string volume = common::ENTFLEER(common::KONVTEXT(boot.volume));
    rows.push_back({"volume", "volume", volume, volume});
    // The text shows hexadecimal, the JSON the plain number: a version byte of 33 appears as $21
    // and as 33.
    rows.push_back({"version", "version", "$" + common::DEZTOHEX(boot.version, 2), boot.version});
    rows.push_back(
        {"volume sectors", "volume_sectors", std::to_string(boot.totalSectors), boot.totalSectors});
    // This count is the one stored in the boot sector, while the "free sectors" row above was
    // taken from the bitmap, so the two can differ.
    rows.push_back(
        {"boot free count", "boot_free_count", std::to_string(boot.freeSectors), boot.freeSectors});
    rows.push_back({"sequence", "sequence", std::to_string(boot.sequence), boot.sequence});
    rows.push_back({"random", "random", "$" + common::DEZTOHEX(boot.random, 2), boot.random});
    return rows;
}

// The boot loader of KORVEL's boot disks and the program it starts.
std::optional<InfoRow> bootLoaderRow(const disk::AtariDisk& d) {
    const auto loader = disk::bootLoaderOnDisk(d);
    if (!loader) return std::nullopt;
    const disk::BootLoaderSetup& s = loader->setup;
    // An empty program name means that no file starts at firstSector, so the text names the sector
    // instead. The JSON keeps the empty string and gives first_sector in either case.
    const std::string runs = loader->program.empty() ? "sector " + std::to_string(s.firstSector) +
                                                           " (no file starts there)"
                                                     : loader->program;
    nlohmann::ordered_json j;
    j["version"] = s.version;
    j["address"] = s.base;
    j["program"] = loader->program;
    j["first_sector"] = s.firstSector;
    // The address is four hex digits in the text and a number in the JSON, so a base of 1792 reads
    // $0700 in one and 1792 in the other.
    return InfoRow{"boot loader", "boot_loader",
                   "KORVEL " + std::to_string(s.version) + " at $" + common::DEZTOHEX(s.base, 4) +
                       ", runs " + runs,
                   std::move(j)};
}

std::vector<InfoRow> imageInfo(CliSession& session) {
    // Everything below describes the disk the session holds at this moment, so the image must have
    // been opened successfully before the call.
    disk::AtariDisk& d = session.disk();
    const std::string format = session.source().xfd ? "XFD" : "ATR";
    std::vector<InfoRow> rows = {
        {"format", "format", format, format},
        {"image size", "image_size", std::to_string(d.FGROESSE) + " bytes", d.FGROESSE},
        {"sector size", "sector_size", std::to_string(d.SEK_LN), d.SEK_LN},
        {"sectors", "sectors", std::to_string(d.SEK_MAX), d.SEK_MAX},
    };
    // Double-density disks keep the three boot sectors at 128 bytes; images store them either
    // short (the usual layout) or padded to full 256-byte records.
    if (d.DD) {
        const int boot = d.LAYOUT == disk::ImageLayout::ShortBootSectors ? 128 : 256;
        rows.push_back(
            {"boot sectors", "boot_sector_size", "3 x " + std::to_string(boot) + " bytes", boot});
    }
    for (IdentityFact& f : identityFacts(session))
        rows.push_back(
            {std::move(f.label), std::move(f.jsonKey), std::move(f.text), std::move(f.value)});
    // SpartaDOS disks leave here with their own rows; the DOS free count, the "no" row and the
    // boot loader row below are for the others. Without this return, free_sectors and spartados
    // could be set twice.
    if (d.SPARTA) return withSpartaRows(d, std::move(rows));
    // A free count only where the file system keeps one: never read from a boot disk's sectors.
    if (disk::recordsFreeCount(session.identity().fileSystem.fs)) {
        const int32_t free = disk::dosFreeSectors(d);
        rows.push_back({"free sectors", "free_sectors", std::to_string(free), free});
    }
    rows.push_back({"SpartaDOS", "spartados", "no", false});
    if (auto loader = bootLoaderRow(d)) rows.push_back(std::move(*loader));
    return rows;
}

ImageOutcome infoImage(CliSession& session, const std::string& path) {
    // An image that does not open gives an error status with null JSON, which sets it apart from
    // the object a readable image starts with.
    if (!session.openImage(path, true)) return {EXIT_ERROR, "", nullptr};
    ImageOutcome out{EXIT_OK, "", nlohmann::ordered_json::object()};
    std::vector<InfoRow> rows = imageInfo(session);
    const std::string known = catalogue::knownNameOfImage(path);
    // A DAT file's name may hold any bytes: the terminal gets them filtered, JSON escapes them.
    if (!known.empty())
        rows.push_back({"known as", "known_as", common::terminalSafe(known), known});
    for (const InfoRow& r : rows) {
        if (!r.key.empty()) out.text += r.key + ": " + r.text + '\n';
        // Assignment by key means that a later row with the same jsonKey replaces the earlier
        // value, while the text would show both lines; new rows need a key of their own.
        out.json[r.jsonKey] = r.value;
    }
    return out;
}

int runInfo(CliSession& session, const InfoOptions& o) {
    requireImages(o.images, o.folders);
    // Only one named image without a folder takes the single form. A folder leads to the batch
    // even if it turns out to hold just one image.
    if (o.images.size() == 1 && o.folders.empty())
        return writeSingle(session, infoImage(session, o.images.front()), o.json);
    bool ok = true;
    const std::vector<BatchImage> images = collectImages(session, o.images, o.folders, ok);
    const int status = runBatch(session, images, o.json, [&](const BatchImage& image) {
        return infoImage(session, image.path);
    });
    // A problem while collecting does not stop the batch: the images that were found are still
    // reported, and the failure shows in the exit status.
    return ok ? status : EXIT_ERROR;
}

}  // namespace

void registerInfoCommand(CLI::App& app, CliSession& session) {
    // The callback shares ownership of the options, because the parser fills them and the command
    // runs after this function has returned.
    auto info = std::make_shared<InfoOptions>();
    if (CLI::App* cmd = session.addCommand(app, "info", "Show format, geometry and free sectors",
                                           [&session, info] { return runInfo(session, *info); })) {
        cmd->add_option("IMAGE", info->images, "ATR or XFD disk images");
        addRecursiveOption(*cmd, info->folders);
        cmd->add_flag("--json", info->json,
                      "Print a JSON object (an array of them for several images)");
    }
}

}  // namespace korvel::cli::inline commands

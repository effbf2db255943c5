// korvel-cli boot (the boot header and what the OS loads at boot), and the boot sectors for
// get --boot and disasm --boot.
#include <nlohmann/json.hpp>

#include "cli/cli_session.h"
#include "cli/commands/boot_views.h"
#include "cli/jobs/batch.h"
#include "cli/output/cli_output.h"
#include "cli/output/image_identity.h"
#include "cli/output/json_output.h"
#include "cli/texts/identity_texts.h"
#include "disk/dos2/disk_check.h"
#include "disk/probe/boot_header.h"
#include "viewers/asm_source.h"
#include "viewers/disassembler.h"

namespace korvel::cli::inline commands {

namespace {

// Filled by CLI11 while it parses and read by the command's callback afterwards.
struct BootOptions {
    std::vector<std::string> images;
    std::vector<std::string> folders;
    bool json = false;
};

// The OS jumps to the load address + 6 once the boot sectors are in.
constexpr uint32_t BOOT_ENTRY_OFFSET = 6;

// Sector and byte counts are those the header asks for, even when the image holds fewer sectors. A
// load address of $0700 gives the entry address $0706.
std::string bootLoadText(CliSession& session, const disk::BootLoad& load) {
    return filledText(session.tx(IDENTITY_ROWS, ID_BOOT_LOAD_LINE),
                      {"1", std::to_string(load.lastSector),
                       std::to_string(int64_t{load.lastSector} * disk::BOOT_SECTOR_BYTES),
                       hexWord(load.memoryStart).substr(1), hexWord(load.memoryEnd).substr(1),
                       hexWord(load.memoryStart + BOOT_ENTRY_OFFSET).substr(1)});
}

// Gives the sectors asked for and those present side by side, so a script can see a short image:
// "bytes" counts up to last_sector, not present_sectors. The entry address wraps at 64 KiB as a
// 6502 address does: $FFFE + 6 becomes $0004.
nlohmann::ordered_json bootLoadJson(const disk::BootLoad& load) {
    nlohmann::ordered_json j;
    j["first_sector"] = 1;
    j["last_sector"] = load.lastSector;
    j["present_sectors"] = load.presentSectors;
    j["bytes"] = int64_t{load.lastSector} * disk::BOOT_SECTOR_BYTES;
    j["memory_start"] = load.memoryStart;
    j["memory_end"] = load.memoryEnd;
    j["entry_address"] = (load.memoryStart + BOOT_ENTRY_OFFSET) & 0xFFFF;
    return j;
}

// DOS 2.0S / 2.5 / MyDOS boot sectors that would not find DOS.SYS: check's words for it.
void addDosSysFindings(CliSession& session, ImageOutcome& out) {
    // The findings are about how the boot sectors reach DOS.SYS, so they are looked for only on
    // these three file systems.
    const disk::FileSystem fs = session.identity().fileSystem.fs;
    if (fs != disk::FileSystem::Dos2 && fs != disk::FileSystem::Dos25 &&
        fs != disk::FileSystem::MyDos)
        return;
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const disk::Finding& f :
         disk::bootSectorFindings(session.disk(), disk::walkDirectories(session.disk()))) {
        out.text += disk::findingText(f) + "\n";
        keys.push_back(disk::findingKey(f.kind));
    }
    // The key appears only when there is a finding; readers of the JSON must take its absence as
    // none.
    if (!keys.empty()) out.json["dos_sys_findings"] = std::move(keys);
}

// Collects text and JSON side by side, for the caller to print one of them. Only an image that
// cannot be opened yields a null JSON value; later errors keep what was gathered so far and change
// just the status.
ImageOutcome bootImage(CliSession& session, const std::string& path) {
    if (!session.openImage(path, true)) return {EXIT_ERROR, "", nullptr};
    ImageOutcome out{EXIT_OK, "", nlohmann::ordered_json::object()};
    for (const IdentityFact& f : identityFacts(session)) {
        // A fact without a label is meant for the JSON alone.
        if (!f.label.empty()) out.text += f.label + ": " + f.text + "\n";
        out.json[f.jsonKey] = f.value;
    }
    const disk::BootHeader& h = session.identity().boot;
    // Without sector 1 there is no header to compute a load from, but the identity facts above are
    // still returned with the error.
    if (!h.present) {
        out.status = session.fail(CLI_SECTOR_OUTSIDE, "1");
        return out;
    }
    const disk::BootLoad load = disk::bootLoad(session.disk(), h);
    out.text += std::string(session.tx(IDENTITY_ROWS, ID_LOADS_AT_BOOT)) + ": " +
                bootLoadText(session, load) + "\n";
    out.json["load"] = bootLoadJson(load);
    addDosSysFindings(session, out);
    // Missing sectors are an error, yet the load has already been described in full. With 10
    // sectors asked for and 7 present, the message names "8-10".
    if (load.presentSectors < load.lastSector) {
        session.reportError(
            session.tx(IDENTITY_ROWS, ID_BOOT_MISSING),
            std::to_string(load.presentSectors + 1) + "-" + std::to_string(load.lastSector));
        out.status = EXIT_ERROR;
    }
    return out;
}

int runBoot(CliSession& session, const BootOptions& o) {
    requireImages(o.images, o.folders);
    // A single image named directly is printed as one JSON object. A folder goes through the batch
    // even if it holds just one image, so the form of the output does not depend on the folder's
    // contents.
    if (o.images.size() == 1 && o.folders.empty())
        return writeSingle(session, bootImage(session, o.images.front()), o.json);
    bool ok = true;
    const std::vector<BatchImage> images = collectImages(session, o.images, o.folders, ok);
    const int status = runBatch(session, images, o.json, [&](const BatchImage& image) {
        return bootImage(session, image.path);
    });
    // A problem while collecting does not stop the images that were found; it only turns the final
    // status into an error.
    return ok ? status : EXIT_ERROR;
}

// The boot bytes of the image; false after reporting that sector 1 is missing. `complete` is
// false when sectors the header asks for are missing (reported; the rest is still given).
bool bootBytes(CliSession& session, const std::string& image, disk::BootLoad& load,
               bool& complete) {
    // SpartaDOS images are let in, since boot sectors are read by number and need no file system.
    if (!session.openImage(image, true)) return false;
    const disk::BootHeader& h = session.identity().boot;
    if (!h.present) {
        session.fail(CLI_SECTOR_OUTSIDE, "1");
        return false;
    }
    load = disk::bootLoad(session.disk(), h);
    complete = load.presentSectors == load.lastSector;
    return true;
}

// Called after the output is written, so the user gets the bytes that exist and still an exit
// status of 1. The range starts right after the last sector present.
int bootMissing(CliSession& session, const disk::BootLoad& load) {
    session.reportError(
        session.tx(IDENTITY_ROWS, ID_BOOT_MISSING),
        std::to_string(load.presentSectors + 1) + "-" + std::to_string(load.lastSector));
    return EXIT_ERROR;
}

}  // namespace

int runBootGet(CliSession& session, const std::string& image, const std::string& output) {
    disk::BootLoad load;
    bool complete = true;
    if (!bootBytes(session, image, load, complete)) return EXIT_ERROR;
    // The view borrows load.bytes without copying, so load must live until the write is done.
    const std::string_view view(reinterpret_cast<const char*>(load.bytes.data()),
                                load.bytes.size());
    if (!writeOutput(session, output == "-" ? "" : output, view)) return EXIT_ERROR;
    return complete ? EXIT_OK : bootMissing(session, load);
}

// Disassembles the boot sectors at the address they load to, either as ca65 source or as a plain
// listing; symbols has an effect only on the source.
int runBootDisasm(CliSession& session, const std::string& image, bool source, bool symbols) {
    disk::BootLoad load;
    bool complete = true;
    if (!bootBytes(session, image, load, complete)) return EXIT_ERROR;
    const auto org = static_cast<uint16_t>(load.memoryStart);
    std::string text;
    if (source) {
        viewers::SourceOptions options;
        options.org = org;
        options.symbols = symbols;
        options.title = image + " boot sectors";
        // The OS jumps to the load address + 6, then calls the init address.
        options.entries = {static_cast<uint16_t>(org + BOOT_ENTRY_OFFSET),
                           session.identity().boot.initAddress};
        text = viewers::ca65Source(load.bytes, options);
    } else {
        TextCollector lines;
        viewers::GenContext ctx(session.disk(), session.handover);
        viewers::LineWriter out(lines, ctx);
        // Covers the bytes from index 0 to the end of what was loaded, with the first one shown at
        // org.
        viewers::writeDisassembly(out, load.bytes,
                                  {0, org, static_cast<int32_t>(load.bytes.size())});
        text = std::move(lines.text);
    }
    if (!writeStdout(session, text)) return EXIT_ERROR;
    return complete ? EXIT_OK : bootMissing(session, load);
}

void registerBootCommand(CLI::App& app, CliSession& session) {
    // Shared ownership, because the options must outlive this function: CLI11 stores into them
    // while parsing, and the callback holds a copy of the pointer until it runs.
    auto o = std::make_shared<BootOptions>();
    CLI::App* cmd =
        session.addCommand(app, "boot", "Show the boot header and what the OS loads at boot",
                           [&session, o] { return runBoot(session, *o); });
    // Null when boot is only listed for the help or another command was chosen; there is then
    // nothing to add options to.
    if (!cmd) return;
    cmd->add_option("IMAGE", o->images, "Disk images (ATR, XFD, packed or DiskComm)");
    addRecursiveOption(*cmd, o->folders);
    cmd->add_flag("--json", o->json, "Print a JSON object (an array of them for several images)");
}

}  // namespace korvel::cli::inline commands

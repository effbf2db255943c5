/*
 * Sets up the commands of a korvel-cli run, prints their messages through one dialogs object and
 * opens the image they work on. commandNamed picks the command from the raw arguments, so that
 * addCommand builds only that one in full; its callback applies the language and stores the exit
 * status. Opening an image loads it, identifies the disk and then chooses a reader from that
 * identity, an order the steps depend on.
 */
#include "cli/cli_session.h"

#include <map>

#include "cli/image_changed.h"
#include "common/io_error.h"
#include "disk/probe/boot_disk_reader.h"
#include "platform/io_error_box.h"

namespace korvel::cli {

namespace {

constexpr const char* ARCHIVE_PATH_HELP =
    "Images inside archives (zip, 7z, tar, tar.gz, tar.bz2, tar.xz, rar) are read as if the "
    "archive were a folder: ARCHIVE/INNER/PATH, the archive's path followed by the name it "
    "stores, exactly as stored (folders in it separated by /; quote spaces and odd characters "
    "for the shell). An archive of one image may be named alone. An archive inside an archive is "
    "read one level deep. Images inside archives are never changed.";

}  // namespace

// Applies the default language at once, so messages printed before or without a command's callback
// have their texts; applyLanguage does it again once --lang is known.
CliSession::CliSession() {
    sprache.SPRACHE = language;
    sprache.SPRACHEWAEHLEN();
}

// Every app that gets the option writes to the same string, so --lang counts both before and after
// the command's name.
void CliSession::addLanguageOption(CLI::App& cmd) {
    cmd.add_option("--lang", language, "Language of messages: de or en (default en)")
        ->check(CLI::IsMember({"de", "en"}));
}

CLI::App* CliSession::addCommand(CLI::App& app, const std::string& name,
                                 const std::string& description, std::function<int()> run) {
    if (!chosenCommand.empty() && name != chosenCommand) return nullptr;
    CLI::App* cmd = app.add_subcommand(name, description);
    if (chosenCommand.empty()) return nullptr;
    cmd->footer(ARCHIVE_PATH_HELP);
    addLanguageOption(*cmd);
    // CLI11 calls this after parsing the command's options, the first moment at which --lang is
    // settled; run's own messages therefore need the language applied first.
    cmd->callback([this, run = std::move(run)] {
        applyLanguage();
        exitCode = run();
    });
    return cmd;
}

void CliSession::applyLanguage() {
    sprache.SPRACHE = language;
    sprache.SPRACHEWAEHLEN();
}

void CliSession::reportError(std::string_view text, std::string_view subject) {
    std::string line(text);
    if (!subject.empty()) line.append(": ").append(subject);
    dialogs.message(line, platform::Icon::Error, platform::Buttons::Ok);
}

int CliSession::fail(CliMsg msg, std::string_view subject) {
    reportError(tx(CLI_MSG_ROWS, msg), subject);
    return EXIT_ERROR;
}

void CliSession::note(CliMsg msg, std::string_view subject) {
    std::string line(tx(CLI_MSG_ROWS, msg));
    if (!subject.empty()) line.append(": ").append(subject);
    dialogs.message(line, platform::Icon::Warning, platform::Buttons::Ok);
}

void addSortOption(CLI::App& cmd, uint8_t& order, const std::string& help) {
    // Mapped to int, not uint8_t: the help would print the orders' values as raw characters.
    const std::map<std::string, int> orders = {{"unsorted", 0}, {"name", 1}, {"ext", 2}};
    cmd.add_option("--sort", order, help)
        ->transform(CLI::CheckedTransformer(orders, CLI::ignore_case))
        ->option_text("{unsorted,name,ext}");
}

std::string commandNamed(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--lang") {
            // In "--lang de boot x.atr" this keeps "de" from being taken for the command.
            // "--lang=de" is a single argument and is passed over as an option below.
            ++i;  // its value
        } else if (arg == "-h" || arg == "--help" || arg == "--version") {
            return {};
        } else if (!arg.starts_with('-')) {
            return std::string(arg);
        }
    }
    return {};
}

bool CliSession::openImage(const std::string& path, bool allowSparta) {
    // Every message about the image names it: a batch already puts each image's path before
    // its messages, a single image gets it here.
    imagePath_ = path;
    // Only the call that set the context clears it again: within a batch it is not empty, and the
    // batch's own path stays in place for later messages.
    const bool named = dialogs.context.empty();
    if (named) dialogs.context = path;
    const bool opened = openNamedImage(path, allowSparta);
    if (named) dialogs.context.clear();
    return opened;
}

bool CliSession::openNamedImage(const std::string& path, bool allowSparta) {
    watchImage(tx(CLI_MSG_ROWS, CLI_IMAGE_CHANGED), path);
    // Each image gets a new disk object, so that nothing of the previous image in a batch carries
    // over.
    atari = std::make_unique<disk::AtariDisk>(dialogs, sprache);
    disk::AtariDisk& d = *atari;
    // No command writes a sector, so the working copy needs no file (and no folder to clean up
    // after an interrupt).
    d.KEEPINMEMORY();
    d.bigSectors = true;
    // "disks/a.atr" gives the folder "disks" and the name "a.atr"; a bare "a.atr" gets the folder
    // ".".
    const auto slash = path.rfind('/');
    d.PCPFAD = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    d.APUFFERCLEAR();
    // loadImageFile may have shown its own error. Comparing the count before and after tells
    // whether one is still owed, so a failure is neither silent nor reported twice.
    const int errorsBefore = dialogs.errorsShown;
    if (!loadImageFile(path, name)) {
        // An image that cannot even be opened fails without a box in the window; here the
        // user must still learn why nothing was listed.
        if (dialogs.errorsShown == errorsBefore) reportOpenFailure();
        return false;
    }
    identity_ = disk::identifyDisk(d);
    d.SPARTA = identity_.fileSystem.fs == disk::FileSystem::Sparta;
    if (d.SPARTA && !allowSparta) {
        dialogs.message(tx(lang::H_MSG_ROWS, 1), platform::Icon::Warning, platform::Buttons::Ok);
        return false;
    }
    reader_ = disk::readerForFileSystem(d, identity_.fileSystem, identity_.loader);
    // The tree and the selected entry belong to the image opened before; a kept tree would list
    // that image's files.
    tree_.reset();
    selected_ = -1;
    if (treeDisk()) prepareSparta();
    d.rootLevel();
    return true;
}

void CliSession::reportOpenFailure() {
    // A positive IOSTA is an I/O error number that can be put in words; otherwise only the general
    // message is left.
    const int32_t code = atari->IOSTA;
    if (code > 0)
        platform::IO_FEHLER(dialogs, code);
    else
        reportError(tx(lang::ERRMSG_ROWS, 1));
}

}  // namespace korvel::cli

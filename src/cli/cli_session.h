#pragma once
// What every korvel-cli command shares: the language, the terminal dialogs, the open image (its
// working copy in memory only), and the walk from an ATARIPATH to its directory entry.
//
// Adding commands: write src/cli/commands/<command>.cpp with one function
//     void register<Name>Command(CLI::App& app, CliSession& session)
// that calls session.addCommand(...) for each command and adds the options only when that
// returns the command (see addCommand), and add its name to the one-line list
// KORVEL_CLI_COMMAND_FILES in main.cpp (CMake picks up commands/*.cpp by itself). A command's run
// function returns the exit status: 0 done, 1 an error that was reported on stderr. Usage
// errors (exit 2) are CLI11's business.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cli/stderr_dialogs.h"
#include "cli/texts/cli_texts.h"
#include "disk/atari_disk.h"
#include "disk/containers/image_archive.h"
#include "disk/containers/loaded_image.h"
#include "disk/containers/packed_image.h"
#include "disk/disk_reader.h"
#include "disk/probe/disk_identity.h"
#include "lang/sprache.h"
#include "selection/handover.h"

namespace korvel::cli {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_ERROR = 1;

// How the open image is stored: its container, and what the file holds against what its
// header describes.
struct ImageSource {
    disk::Packing packing = disk::Packing::None;
    bool xfd = false;
    disk::ImageExtent extent;
    disk::Protection protection;  // ATX and PRO: the sectors the plain view cannot show
    std::string archive;          // the archive the image was read from ("" for none)
    std::string container() const { return disk::containerName(packing, xfd); }
};

class CliSession {
public:
    CliSession();

    std::string language = "en";  // --lang: "de" or "en"
    lang::Sprache sprache;
    StderrDialogs dialogs;
    selection::Uebergabe handover;  // I_AKT, SEK_NR, I_MAX of the file a command picked
    int exitCode = EXIT_OK;

    // The command the command line names (see commandNamed); "" for none, and then every
    // command is listed for the help.
    std::string chosenCommand;

    // Adds subcommand `name` when it is chosenCommand: with the --lang option and a callback
    // that applies the language and makes `run`'s result the exit status; it is returned for the
    // caller to add its options. With no command chosen, `name` is only listed in the help;
    // another chosen command leaves it out. Both return nullptr. korvel-cli starts once per image
    // in scripts, and building every command each time cost more than most commands' work.
    CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& description,
                         std::function<int()> run);
    // Adds --lang to `cmd` (the main app gets it in main.cpp, every subcommand in addCommand).
    void addLanguageOption(CLI::App& cmd);
    // Makes `language` the current language of every table lookup.
    void applyLanguage();

    // Row `row` of a language table in the chosen language.
    template <std::size_t N>
    std::string_view tx(const std::array<lang::TextRow, N>& table, int row) const {
        return sprache.tx(table, row);
    }
    // Prints `text` (and ": subject" when given) on stderr as an error.
    void reportError(std::string_view text, std::string_view subject = {});
    // Prints a korvel-cli message as an error; returns EXIT_ERROR for `return session.fail(..)`.
    int fail(CliMsg msg, std::string_view subject = {});
    // Prints a korvel-cli message as a note (the command goes on).
    void note(CliMsg msg, std::string_view subject = {});

    // The image state; valid after openImage.
    disk::AtariDisk& disk() { return *atari; }
    // Opens the ATR/XFD file at `path` into a working copy held in memory.
    // Reports every failure on stderr, after the image's path (format messages, I/O errors in
    // words), and returns false; a SpartaDOS image is refused with H_MSG 1 unless `allowSparta`.
    bool openImage(const std::string& path, bool allowSparta = false);
    // How the open image is stored, and what it is (file system, boot header, loader).
    const ImageSource& source() const { return source_; }
    const disk::DiskIdentity& identity() const { return identity_; }
    // True when the disk's files are reached through the reader's tree, not the Atari list:
    // SpartaDOS disks and disks without a file system (a loader's program at most).
    bool treeDisk() const;
    // False after reporting why the open disk's files cannot be read at all (a SpartaDOS boot
    // sector whose sector size is not the image's, or whose main directory lies outside).
    bool filesReadable();
    // The file system of the open image (DOS 2 or SpartaDOS) and its whole tree, walked once.
    disk::DiskReader& reader() { return *reader_; }
    const disk::DirectoryTree& tree();
    // The tree entry ATARIPATH names: its index, -1 for an empty path (the root), or -2 after
    // reporting a name that is missing or a level that is no directory.
    int32_t locateEntry(std::string_view atariPath);

    // Walks ATARIPATH ("GAMES>PACMAN.COM", "games/pacman.com"; case-insensitive, spaces
    // ignored) from the root, leaving STAPEL/STX and ALISTE at the directory that holds the
    // last name. Returns that entry's row, -1 for an empty path (the root itself, listed), or
    // -2 after reporting a name that is missing or a directory level that cannot be entered.
    int32_t locate(std::string_view atariPath);
    // Descends into the subdirectory `entry` (a row of the current level) and lists it; returns
    // ATLISTE's result, or -2 after reporting that the path stack is full.
    int32_t enterDirectory(const disk::AFILES& entry);
    // Opens the image and locates ATARIPATH, which must name a file whose first sector lies on
    // the disk; fills handover.I_AKT and SEK_NR. False after reporting the problem.
    bool selectFile(const std::string& image, std::string_view atariPath);
    // selectFile, then LESEFILE into APUFFER (first 32 KiB, as the viewers see it);
    // handover.I_MAX is the last index. False after reporting the problem.
    bool readFile(const std::string& image, std::string_view atariPath);

    // Path of the current directory level, names joined with ">" ("" at the root).
    std::string levelPath() const;
    // Path of an entry of the current level ("GAMES>PACMAN.COM", "GAMES>ARCADE").
    std::string pathOf(const disk::AFILES& entry) const;

private:
    std::unique_ptr<disk::AtariDisk> atari;
    std::unique_ptr<disk::DiskReader> reader_;
    std::unique_ptr<disk::DirectoryTree> tree_;
    int32_t selected_ = -1;  // the tree entry selectFile picked on a SpartaDOS disk
    // Binds the file reader of the viewers to the tree.
    void prepareSparta();
    bool selectTreeFile(std::string_view atariPath);
    std::vector<uint8_t> treeFileBytes(int32_t start, bool& complete);
    std::string imagePath_;  // the image openImage opened last
    ImageSource source_;
    disk::DiskIdentity identity_;
    // Builds the working copy from the file at `path` (`name` its last part): a plain image
    // mapped, a packed one or one whose size does not match its header read into memory.
    // False after reporting why not, or with IOSTA set when the file cannot be opened.
    bool loadImageFile(const std::string& path, const std::string& name);
    bool loadInMemory(const std::string& path, const std::string& name, disk::Packing packing);
    // The image inside an archive (ARCHIVE/INNER/PATH, or an archive of one image named alone).
    bool loadFromArchive(const disk::ArchivePath& path);
    // The working copy from an image file's bytes, held in memory (`name` its name).
    bool loadBytes(std::vector<uint8_t> file, const std::string& name, disk::Packing packing);
    // openImage with the image's path already put before every message.
    bool openNamedImage(const std::string& path, bool allowSparta);
    // The image file could not be opened: its I/O error, which the format check leaves unshown.
    void reportOpenFailure();
};

// The command of a korvel-cli command line: its first argument that is no option (and not the
// value of --lang), as CLI11 takes it; "" when there is none or a help or version flag comes
// first (that one answers for the whole program).
std::string commandNamed(int argc, const char* const* argv);

// Adds --sort to `cmd`: unsorted, name or ext (any case), stored as SRT's 0, 1, 2 in `order`.
void addSortOption(CLI::App& cmd, uint8_t& order, const std::string& help);

// The names of ATARIPATH ("GAMES>ARCADE", "games/arcade/"), empty parts left out.
std::vector<std::string> splitAtariPath(std::string_view path);

// Trimmed, upper-cased name used to compare an entry with a typed name: "GAMES>" and
// "CIOUSR." become "GAMES" and "CIOUSR".
std::string nameKey(std::string_view name);

}  // namespace korvel::cli

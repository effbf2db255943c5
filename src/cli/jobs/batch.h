#pragma once
// Running one command over several images: the images named on the command line, then every
// ATR/XFD file below each --recursive folder. Each image's text output is introduced by its
// path; with --json the results form one array with an object per image. An image that is
// refused or unreadable is reported (its messages on stderr start with its path) and the batch
// goes on.
#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace korvel::cli::inline jobs {

struct BatchImage {
    std::string path;      // as named, or the found file under its --recursive folder
    std::string relative;  // path below the --recursive folder ("" for a named image)
};

// What one image gave.
struct ImageOutcome {
    int status = EXIT_OK;
    std::string text;             // the text output
    nlohmann::ordered_json json;  // the JSON result; null when the image could not be read
};

// Adds "--recursive FOLDER" (repeatable) to `cmd`, filling `folders`.
void addRecursiveOption(CLI::App& cmd, std::vector<std::string>& folders);

// Ends the command with CLI11's usage error when neither an image nor a folder was given.
void requireImages(const std::vector<std::string>& named, const std::vector<std::string>& folders);

// The named images, then the ATR/XFD files (extension in any case) below each folder, sorted
// by path, each under the path it was found at. Linked folders are followed, each folder walked
// once (a link loop ends where it started). A missing or unreadable folder is reported and sets
// `ok` to false; the rest is still collected.
std::vector<BatchImage> collectImages(CliSession& session, const std::vector<std::string>& named,
                                      const std::vector<std::string>& folders, bool& ok);

// Runs `one` for every image, in order, and writes the outputs (see above). The result is EXIT_OK
// when every image gave EXIT_OK, else EXIT_ERROR.
int runBatch(CliSession& session, const std::vector<BatchImage>& images, bool json,
             const std::function<ImageOutcome(const BatchImage&)>& one);

// The image of a single-image run: the text, or the JSON dumped, on stdout.
int writeSingle(CliSession& session, const ImageOutcome& outcome, bool json);

// True for a path ending in ".atr" or ".xfd" in any case, also packed (".atr.gz", ".atr.bz2",
// ".atr.xz", the same for ".xfd"), for a DiskComm archive (".dcm") and for a protected disk's
// ATX or PRO image.
bool hasImageExtension(const std::string& path);
// The length of that extension (".atr" 4, ".atr.gz" 7), 0 for none.
std::size_t imageExtensionLength(const std::string& path);

}  // namespace korvel::cli::inline jobs

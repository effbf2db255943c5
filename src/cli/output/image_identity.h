#pragma once
// What the open image is, as korvel-cli's info, ls --json and check report it: the container,
// the file system, the boot header, a known loader and its program, and what the file holds
// against what its header describes.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_session.h"
#include "disk/probe/identity_words.h"

namespace korvel::cli::inline output {

// One fact: its label in the session's language, its text, its JSON key and value.
struct IdentityFact {
    std::string label;
    std::string text;
    std::string jsonKey;
    nlohmann::ordered_json value;
};

// The facts of the open image, in the order info prints them. The free count is among them
// only where the file system records one.
std::vector<IdentityFact> identityFacts(CliSession& session);

// The same facts as members of `json`.
void addIdentityJson(CliSession& session, nlohmann::ordered_json& json);

// "DOS 2.0S", "SpartaDOS/BW-DOS 2.1", "none" ... for the open image.
std::string fileSystemText(CliSession& session);

// A line on what a disk without a file system is: "No file system on this disk: boot,
// 19 sectors to $0700-$0FFF, ..." (with the loader's program when there is one).
std::string noFileSystemText(CliSession& session);

// Text with %1, %2, ... replaced by `values` in order; "$0700" (four hex digits).
using disk::filledText;
using disk::hexWord;

}  // namespace korvel::cli::inline output

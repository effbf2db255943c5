#pragma once
// The private folder that holds korvel-cli's working copy: made with mkdtemp under $TMPDIR (or
// /tmp), removed with its working copy when the program ends, also on SIGINT, SIGTERM, SIGHUP
// and SIGPIPE, so no "atari.tmp" is ever left in the user's current folder or in /tmp.
#include <string>

namespace korvel::cli {

class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // Creates the folder once; false (errno set) when it cannot be made.
    bool create();
    // The folder's path, "" before create().
    const std::string& path() const { return folder; }
    // Removes the working copy and the folder now (also done by the destructor).
    void remove();

private:
    std::string folder;
};

}  // namespace korvel::cli

/*
 * Keeps the working folder's path twice: in the object for normal removal, and in fixed global
 * buffers for the signal handler. create() fills both and remove() empties both, so the globals
 * serve one live folder at a time.
 */
#include "cli/temp_folder.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvel::cli {

namespace {

// The signal handler may only use async-signal-safe calls, so it works on fixed buffers.
char gFolder[PATH_MAX];
char gWorkingCopy[PATH_MAX];

// The file goes first, since rmdir removes only an empty folder. Raising the signal again under
// its default action lets the parent process see the true cause of death.
void removeOnSignal(int sig) {
    if (gWorkingCopy[0] != '\0') ::unlink(gWorkingCopy);
    if (gFolder[0] != '\0') ::rmdir(gFolder);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool copyPath(char (&dst)[PATH_MAX], const std::string& src) {
    // A length of exactly PATH_MAX is refused too, as the final NUL needs a place.
    if (src.size() >= PATH_MAX) return false;
    std::memcpy(dst, src.c_str(), src.size() + 1);
    return true;
}

void installHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, removeOnSignal);
}

}  // namespace

TempFolder::~TempFolder() {
    remove();
}

bool TempFolder::create() {
    if (!folder.empty()) return true;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvel-cli.XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) return false;
    folder = buf.data();
    if (copyPath(gFolder, folder) && copyPath(gWorkingCopy, folder + "/atari.tmp"))
        installHandlers();
    return true;
}

void TempFolder::remove() {
    if (folder.empty()) return;
    ::unlink((folder + "/atari.tmp").c_str());
    ::rmdir(folder.c_str());
    // Cleared after the deletions, so a signal in between still finds the paths.
    gFolder[0] = '\0';
    gWorkingCopy[0] = '\0';
    folder.clear();
}

}  // namespace korvel::cli

// Temporary file, write, flush, rename.
#include "graphics/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace korvel::graphics {
namespace {

// Writes the bytes to a uniquely named file beside the target, gives it the target's mode, syncs
// and closes it, and renames it into place, with the first error skipping the later steps except
// closing and removing the temporary file.
mode_t newFileMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int writeAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int saveAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return errno;
    int err = writeAll(fd, bytes);
    // mkstemp creates the file for its owner alone, so the mode is set before the rename makes it
    // visible.
    if (err == 0 && ::fchmod(fd, newFileMode(path)) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // Closes after a failure too, but keeps the earlier error.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(name.data(), path.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(name.data());
    return err;
}

}  // namespace korvel::graphics

/*
 * Writes output bytes either over a regular file, through a temporary sibling and a rename, or
 * straight into a pipe or character device. outputTargetOf tells which way fits a path, yet both
 * writers check the kind of file again themselves. They share writeAll and return 0 or a code for
 * the first failure; lastError reads errno, so it has to run before another call changes it.
 */
#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/io_error.h"

namespace korvel::platform {

namespace {

int32_t lastError() {
    return common::ioCodeFromErrno(errno);
}

// The file a write to `path` should replace: the link's destination for a symbolic link.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf) == nullptr) return path;
    return buf;
}

mode_t modeFor(const std::string& target) {
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    // umask() tells the old mask only by setting a new one, so it is put back at once. fchmod
    // ignores the mask, hence the subtraction here: 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// 0 when `target` is a regular file or missing, else the code refusing it.
int32_t notReplaceable(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? common::ioCodeFromErrno(EISDIR) : common::IO_NOT_A_FILE;
}

bool isStream(const struct stat& st) {
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode);
}

}  // namespace

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes; the rest goes in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

OutputTarget outputTargetOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return OutputTarget::File;
    struct stat out {};
    // Compared before the regular file test: with output redirected to a file, /dev/stdout leads
    // to that file, which would otherwise be replaced by a rename.
    if (fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino)
        return OutputTarget::Stdout;
    if (S_ISREG(st.st_mode)) return OutputTarget::File;
    return isStream(st) ? OutputTarget::Stream : OutputTarget::NotAFile;
}

int32_t writeIntoStream(const std::string& path, std::string_view bytes) {
    // No O_CREAT and no O_TRUNC: whatever the name leads to by now is never made or cut.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return lastError();
    struct stat st {};
    int32_t code = 0;
    // Checks the opened descriptor, since the name may lead elsewhere since outputTargetOf looked.
    if (fstat(fd, &st) != 0)
        code = lastError();
    else if (!isStream(st))
        code = common::IO_NOT_A_FILE;
    else if (!writeAll(fd, bytes))
        code = lastError();
    if (::close(fd) != 0 && code == 0) code = lastError();
    return code;
}

int32_t writeFileReplacing(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    if (const int32_t refused = notReplaceable(target)) return refused;
    std::string pattern = folderOf(target) + "/." + nameOf(target) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0) return lastError();
    int32_t code = 0;
    // mkstemp makes the file private to its owner, so the mode is set here. fsync comes before the
    // rename, so that the name does not lead to data still unwritten.
    if (fchmod(fd, modeFor(target)) != 0 || !writeAll(fd, bytes) || fsync(fd) != 0)
        code = lastError();
    // Close can report a late write error, but an earlier code is kept.
    if (::close(fd) != 0 && code == 0) code = lastError();
    if (code == 0 && std::rename(temp.data(), target.c_str()) != 0) code = lastError();
    if (code != 0) ::unlink(temp.data());
    return code;
}

}  // namespace korvel::platform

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
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int32_t writeFileReplacing(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    std::string pattern = folderOf(target) + "/." + nameOf(target) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0) return lastError();
    int32_t code = 0;
    if (fchmod(fd, modeFor(target)) != 0 || !writeAll(fd, bytes) || fsync(fd) != 0)
        code = lastError();
    if (::close(fd) != 0 && code == 0) code = lastError();
    if (code == 0 && std::rename(temp.data(), target.c_str()) != 0) code = lastError();
    if (code != 0) ::unlink(temp.data());
    return code;
}

}  // namespace korvel::platform

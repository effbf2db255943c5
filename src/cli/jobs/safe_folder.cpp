// Folder-relative file creation with openat/mkdirat/renameat2 (see safe_folder.h).
#include "cli/jobs/safe_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/strings.h"

namespace korvel::cli::inline jobs {

namespace {

constexpr int TEMP_ATTEMPTS = 100;

std::atomic<unsigned> gTempCounter{0};

// A name that no extracted file can have (host names never start with "."), and that tells
// which process made it.
constexpr std::string_view TEMP_PREFIX = ".korvel-extract-";

std::string tempName() {
    static const std::string prefix = std::string(TEMP_PREFIX) + std::to_string(::getpid()) + "-";
    return prefix + std::to_string(gTempCounter++);
}

// The process of a temporary's name ".korvel-extract-PID-N"; 0 for any other name.
pid_t tempOwner(std::string_view name) {
    if (!name.starts_with(TEMP_PREFIX)) return 0;
    name.remove_prefix(TEMP_PREFIX.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || end == name.data() || *end != '-' || pid <= 0) return 0;
    unsigned n = 0;
    const char* last = name.data() + name.size();
    const auto [rest, ec2] = std::from_chars(end + 1, last, n);
    return ec2 == std::errc() && rest == last ? pid : 0;
}

bool processGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files in `dir` that processes no longer running left behind.
void removeLeftovers(int dir) {
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(listing))
        if (const pid_t pid = tempOwner(e->d_name); pid != 0 && processGone(pid))
            leftovers.emplace_back(e->d_name);
    ::closedir(listing);
    for (const std::string& name : leftovers) {
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dir, name.c_str(), 0);
    }
}

int writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

// Creates a fresh temporary file in `dir` holding `bytes`; its name goes to `temp`.
int writeTemp(int dir, std::span<const uint8_t> bytes, std::string& temp) {
    int fd = -1;
    for (int i = 0; i < TEMP_ATTEMPTS && fd < 0; ++i) {
        temp = tempName();
        fd =
            ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    int err = writeAll(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) ::unlinkat(dir, temp.c_str(), 0);
    return err;
}

// The errors of a file system that has no hard links (FAT, exFAT, many FUSE file systems).
bool noHardLinks(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK || err == EXDEV;
}

// Moves `temp` to `name` without replacing anything: renameat2 where the file system has it,
// otherwise a hard link, which also fails on an existing name. Where neither exists the name is
// looked up just before a plain rename: only a file made in between could still be replaced,
// never one that was there before the run.
int moveIntoPlace(int dir, const std::string& temp, const std::string& name, bool replace) {
    if (replace) return ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::linkat(dir, temp.c_str(), dir, name.c_str(), 0) == 0) {
        ::unlinkat(dir, temp.c_str(), 0);
        return 0;
    }
    if (!noHardLinks(errno)) return errno;
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool isSingleComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

SafeFolder::SafeFolder(SafeFolder&& other) noexcept
    : fd_(other.fd_), ignoresCase_(other.ignoresCase_) {
    other.fd_ = -1;
}

SafeFolder& SafeFolder::operator=(SafeFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        ignoresCase_ = other.ignoresCase_;
        other.fd_ = -1;
    }
    return *this;
}

void SafeFolder::adopt(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    ignoresCase_ = -1;
    removeLeftovers(fd_);
}

SafeFolder::~SafeFolder() {
    if (fd_ >= 0) ::close(fd_);
}

int SafeFolder::open(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ec && errno == ENOENT ? ec.value() : errno;
    adopt(fd);
    return 0;
}

int SafeFolder::openChild(const std::string& name, SafeFolder& child) const {
    if (!isSingleComponent(name)) return EINVAL;
    if (::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    child = SafeFolder();
    child.adopt(fd);
    return 0;
}

int SafeFolder::writeFile(const std::string& name, std::span<const uint8_t> bytes,
                          bool replace) const {
    if (!isSingleComponent(name)) return EINVAL;
    // No lookup beforehand: the rename refuses an existing name (EEXIST) or, when replacing,
    // a folder (EISDIR), and does so atomically.
    std::string temp;
    if (int err = writeTemp(fd_, bytes, temp)) return err;
    const int err = moveIntoPlace(fd_, temp, name, replace);
    if (err != 0) ::unlinkat(fd_, temp.c_str(), 0);
    return err;
}

bool SafeFolder::ignoresCase() const {
    if (ignoresCase_ < 0) {
        std::string probe;
        ignoresCase_ = 0;
        if (writeTemp(fd_, {}, probe) != 0) return false;
        struct stat st {};
        const std::string upper = common::upperAscii(probe);
        ignoresCase_ = ::fstatat(fd_, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 1 : 0;
        ::unlinkat(fd_, probe.c_str(), 0);
    }
    return ignoresCase_ == 1;
}

int SafeFolder::setModified(const std::string& name, std::time_t when) const {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    return ::utimensat(fd_, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

}  // namespace korvel::cli::inline jobs

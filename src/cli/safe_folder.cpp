// Folder-relative file creation with openat/mkdirat/renameat2 (see safe_folder.h).
#include "cli/safe_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace korvel::cli {

namespace {

constexpr int TEMP_ATTEMPTS = 100;

std::atomic<unsigned> gTempCounter{0};

// A name that no extracted file can have: host names never start with ".".
std::string tempName() {
    static const std::string prefix = ".korvel-" + std::to_string(::getpid()) + "-";
    return prefix + std::to_string(gTempCounter++);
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

// Moves `temp` to `name` without replacing anything (renameat2 where the file system has it,
// otherwise a hard link, which also fails on an existing name).
int moveIntoPlace(int dir, const std::string& temp, const std::string& name, bool replace) {
    if (replace) return ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::linkat(dir, temp.c_str(), dir, name.c_str(), 0) != 0) return errno;
    ::unlinkat(dir, temp.c_str(), 0);
    return 0;
}

}  // namespace

bool isSingleComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

SafeFolder::SafeFolder(SafeFolder&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

SafeFolder& SafeFolder::operator=(SafeFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

SafeFolder::~SafeFolder() {
    if (fd_ >= 0) ::close(fd_);
}

int SafeFolder::open(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 0;
}

int SafeFolder::openChild(const std::string& name, SafeFolder& child) const {
    if (!isSingleComponent(name)) return EINVAL;
    if (::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    child = SafeFolder();
    child.fd_ = fd;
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

}  // namespace korvel::cli

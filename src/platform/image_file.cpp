#include "platform/image_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/safe_file.h"

namespace korvel::platform {

namespace {

constexpr int LOCK_POLL_MS = 20;
constexpr std::string_view TEMP_MARK = ".korvel-";
constexpr std::size_t TEMP_RANDOM = 6;  // the XXXXXX of mkstemp

FileStamp stampFrom(const struct stat& st) {
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    s.mode = st.st_mode;
    s.links = st.st_nlink;
    return s;
}

// Writes `bytes` at `offset` of the file `fd`, which reads as zeros there, leaving out the
// blocks that are all zero.
bool writeNonZero(int fd, std::string_view bytes, std::size_t offset) {
    constexpr std::size_t BLOCK = 4096;
    static const std::array<char, BLOCK> zeros{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A run of blocks holding data, written at once.
        std::size_t end = at;
        while (end < bytes.size()) {
            const std::size_t n = std::min(BLOCK, bytes.size() - end);
            if (std::memcmp(bytes.data() + end, zeros.data(), n) == 0) break;
            end += n;
        }
        for (std::size_t done = at; done < end;) {
            const ssize_t n =
                ::pwrite(fd, bytes.data() + done, end - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        at = end < bytes.size() ? end + std::min(BLOCK, bytes.size() - end) : end;
    }
    return true;
}

// How a file system without Unix owners and modes (FAT) answers a change of them, or of a
// file's length without writing (FUSE's FAT).
bool unsupportedHere(int err) {
    return err == ENOSYS || err == EOPNOTSUPP || err == EPERM;
}

// A file system without Unix modes (FAT) may not set a file's length either (FUSE's FAT
// refuses ftruncate): every byte of the pieces is written then, the zeros too.
bool writeDense(int fd, std::span<const FilePiece> pieces) {
    static const std::array<char, 4096> zeros{};
    for (const FilePiece& piece : pieces) {
        if (!writeAll(fd, piece.bytes)) return false;
        for (std::size_t left = piece.zeros; left > 0;) {
            const std::size_t n = std::min(left, zeros.size());
            if (!writeAll(fd, std::string_view(zeros.data(), n))) return false;
            left -= n;
        }
    }
    return true;
}

// Writes the pieces, one after the other, to the new, empty file `fd` leaving out the blocks
// that are all zero: the file is first set to its whole length, which reads as zeros. A large
// disk is mostly empty sectors, and copying them into the kernel cost more than building the
// disk.
bool writeSparse(int fd, std::span<const FilePiece> pieces) {
    std::size_t size = 0;
    for (const FilePiece& piece : pieces) size += piece.bytes.size() + piece.zeros;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0)
        return unsupportedHere(errno) && writeDense(fd, pieces);
    std::size_t offset = 0;
    for (const FilePiece& piece : pieces) {
        if (!writeNonZero(fd, piece.bytes, offset)) return false;
        offset += piece.bytes.size() + piece.zeros;
    }
    return true;
}

void sleepMs(int ms) {
    timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Gives the new file the owner, group and mode of the file it replaces. Only root may give a
// file away; for anyone else a different owner or a group they are not in fails, and the
// change is refused rather than leaving the image someone else's. A file made anew gets
// 0666 minus the umask where the file system keeps modes at all; where it cannot (FAT), it has
// the mode the file system gives every file.
ReplaceStep takeOwnerAndMode(int fd, const std::optional<FileStamp>& like) {
    if (!like) {
        const mode_t mask = umask(0);
        umask(mask);
        if (fchmod(fd, 0666 & ~mask) == 0 || unsupportedHere(errno)) return ReplaceStep::Done;
        return ReplaceStep::Mode;
    }
    struct stat now {};
    if (fstat(fd, &now) != 0) return ReplaceStep::Write;
    const bool newOwner = now.st_uid != like->uid || now.st_gid != like->gid;
    if (newOwner && fchown(fd, like->uid, like->gid) != 0) return ReplaceStep::Owner;
    // Only when it differs (a chown may clear set-id bits): file systems without Unix modes
    // (FAT) refuse any change of them.
    const mode_t mode = like->mode & 07777;
    if ((!newOwner && (now.st_mode & 07777) == mode) || fchmod(fd, mode) == 0)
        return ReplaceStep::Done;
    return ReplaceStep::Mode;
}

// The folder's own record of the rename reaches the disk only with an fsync of the folder; a
// failing stick can lose the new name there even though the file's bytes were written.
int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; there is nothing more to be done there.
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP ? 0 : err;
}

// Whether a rename over `path` replaces nothing but a regular file: nothing there, a regular
// file, or a symbolic link (replaced itself) that leads to a regular file or nowhere. A device,
// a pipe, a socket or a folder (or a link to one) is never replaced.
bool mayReplace(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISREG(st.st_mode)) return true;
    if (!S_ISLNK(st.st_mode)) return false;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// Set by SIGXFSZ while a NoFileSizeSignal is alive.
volatile sig_atomic_t fileSizeLimitReached = 0;
extern "C" void noteFileSizeLimit(int) {
    fileSizeLimitReached = 1;
}

// ".NAME.korvel-TAG-" followed by the six characters mkstemp chose.
bool isTemporaryOf(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + TEMP_RANDOM || entry.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : entry.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Removes `path` when it is a regular file nobody holds a lock on.
void removeIfAbandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

NoFileSizeSignal::NoFileSizeSignal() {
    fileSizeLimitReached = 0;
    struct sigaction note {};
    note.sa_handler = noteFileSizeLimit;
    sigemptyset(&note.sa_mask);
    ::sigaction(SIGXFSZ, &note, &old_);
}

bool NoFileSizeSignal::limitReached() const {
    return fileSizeLimitReached != 0;
}

NoFileSizeSignal::~NoFileSizeSignal() {
    ::sigaction(SIGXFSZ, &old_, nullptr);
}

bool FileStamp::isLink() const {
    return S_ISLNK(mode);
}

bool FileStamp::isRegular() const {
    return S_ISREG(mode);
}

std::optional<FileStamp> stampOf(const std::string& path, bool follow) {
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return std::nullopt;
    return stampFrom(st);
}

std::optional<FileStamp> stampOf(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return std::nullopt;
    return stampFrom(st);
}

bool mayWrite(const std::string& path, const FileStamp& st) {
    if ((st.mode & 0222) == 0) return false;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

FileLock& FileLock::operator=(FileLock&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<FileLock> FileLock::acquire(const std::string& path, int waitMs, int& err) {
    for (int waited = 0;;) {
        FileLock lock;
        lock.fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (lock.fd_ < 0) {
            err = errno;
            return std::nullopt;
        }
        struct stat held {};
        if (fstat(lock.fd_, &held) != 0 || !S_ISREG(held.st_mode)) {
            err = S_ISDIR(held.st_mode) ? EISDIR : EINVAL;
            return std::nullopt;
        }
        while (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                err = errno;
                return std::nullopt;
            }
            if (waited >= waitMs) {
                err = EWOULDBLOCK;
                return std::nullopt;
            }
            sleepMs(LOCK_POLL_MS);
            waited += LOCK_POLL_MS;
        }
        // The holder before us may have renamed a new file over the name: lock that one.
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
            now.st_ino == held.st_ino) {
            err = 0;
            return lock;
        }
    }
}

int readWhole(int fd, std::size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    struct stat st {};
    if (fstat(fd, &st) != 0) return errno;
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return EFBIG;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;  // cut short meanwhile
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return 0;
}

ReplaceResult replaceFile(const std::string& path, std::string_view bytes,
                          const ReplaceOptions& options) {
    const FilePiece whole{bytes, 0};
    return replaceFileWith(path, std::span<const FilePiece>(&whole, 1), options);
}

ReplaceResult replaceFileWith(const std::string& path, std::span<const FilePiece> pieces,
                              const ReplaceOptions& options) {
    if (!mayReplace(path)) return {ReplaceStep::NotAFile, 0};
    const std::string folder = folderOf(path);
    const std::string after = options.namedAfter.empty() ? path : options.namedAfter;
    std::string name =
        folder + "/." + nameOf(after) + std::string(TEMP_MARK) + options.tag + "-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return {ReplaceStep::Temporary, errno};
    // Held until the rename: a later change's cleaning leaves a temporary being written alone.
    (void)flock(fd, LOCK_EX | LOCK_NB);
    ReplaceResult result;
    {
        const NoFileSizeSignal noSignal;
        if (const ReplaceStep step = takeOwnerAndMode(fd, options.like); step != ReplaceStep::Done)
            result = {step, errno};
        else if (!writeSparse(fd, pieces) || fsync(fd) != 0)
            result = {ReplaceStep::Write, errno};
    }
    if (result.ok() && options.beforeRename && !options.beforeRename())
        result = {ReplaceStep::Aborted, 0};
    if (result.ok() && !mayReplace(path)) result = {ReplaceStep::NotAFile, 0};
    if (result.ok() && std::rename(name.c_str(), path.c_str()) != 0)
        result = {ReplaceStep::Rename, errno};
    if (!result.ok()) ::unlink(name.c_str());
    ::close(fd);
    if (result.ok())
        if (const int err = syncFolder(folder)) result = {ReplaceStep::FolderSync, err};
    return result;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string base = "." + nameOf(path) + std::string(TEMP_MARK);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> found;
    while (const dirent* e = readdir(dir)) {
        const std::string_view entry(e->d_name);
        for (const char* tag : {"save-", "bak-"})
            if (isTemporaryOf(entry, base + tag)) found.emplace_back(entry);
    }
    closedir(dir);
    for (const std::string& entry : found) removeIfAbandoned(folder + "/" + entry);
}

}  // namespace korvel::platform

#pragma once
// The POSIX side of changing a disk image file: who it is (device, inode, size, time, owner),
// an exclusive lock on it, and writing its replacement beside it.
//
// Locks are flock(2) locks on the image file itself, so every program that takes them (both
// KORVEL programs, and `flock IMAGE ...` in a shell) waits for the others. A change replaces
// the file by renaming a new one over it; whoever waited on the old file then sees that the
// name now leads to another file and locks that one instead.
//
// Temporary files are named ".NAME.korvel-save-XXXXXX" (the image) and ".NAME.korvel-bak-XXXXXX"
// (its backup) and are flock-locked by their writer while written. A later change of the same
// image removes those whose writer is gone (killed, or stopped by a power cut).
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

// The facts of a file that a change by someone else alters.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    uint32_t uid = 0;
    uint32_t gid = 0;
    uint32_t mode = 0;  // the whole st_mode
    uint64_t links = 1;

    bool sameFile(const FileStamp& o) const { return device == o.device && inode == o.inode; }
    // Same file, same size and times: nobody wrote it meanwhile.
    bool unchanged(const FileStamp& o) const {
        return sameFile(o) && size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs;
    }
    bool isLink() const;
    bool isRegular() const;
};

// The stamp of `path` (of the link itself unless `follow`); nullopt with errno set.
std::optional<FileStamp> stampOf(const std::string& path, bool follow = false);
// The stamp of an open file.
std::optional<FileStamp> stampOf(int fd);

// Whether the caller may replace the file: write permission for the caller, and at least one
// write bit for anyone (a file marked read-only for all stays so, even for root).
bool mayWrite(const std::string& path, const FileStamp& st);

// An exclusive lock on a file, held until the object is destroyed.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FileLock& operator=(FileLock&& o) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Opens the regular file at `path` (a link is not followed: ELOOP) and locks it, waiting up
    // to `waitMs` for another holder (EWOULDBLOCK after that). On success the lock is on the
    // file the name leads to now.
    static std::optional<FileLock> acquire(const std::string& path, int waitMs, int& err);

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// While one is alive, a file size limit (ulimit -f) fails a write with EFBIG instead of ending
// the process with SIGXFSZ, so that the writer can keep the old file and say why.
class NoFileSizeSignal {
public:
    NoFileSizeSignal();
    ~NoFileSizeSignal();
    NoFileSizeSignal(const NoFileSizeSignal&) = delete;
    NoFileSizeSignal& operator=(const NoFileSizeSignal&) = delete;
    // Whether a write met the limit meanwhile (where the writer cannot tell EFBIG itself).
    bool limitReached() const;

private:
    struct sigaction old_ {};
};

// The whole file behind `fd` from its start; EFBIG when larger than `maxBytes`.
int readWhole(int fd, std::size_t maxBytes, std::vector<uint8_t>& out);

// The step that failed. NotAFile: `path` is no regular file (a device, pipe, socket, folder or a
// link to one), which is never replaced. FolderSync: the file was replaced, but the folder's
// record of it could not be flushed to the disk.
enum class ReplaceStep {
    Done,
    Temporary,
    Owner,
    Mode,
    Write,
    Aborted,
    Rename,
    NotAFile,
    FolderSync
};

struct ReplaceOptions {
    // Owner, group and mode the new file gets; nullopt: the caller's, 0666 minus the umask.
    std::optional<FileStamp> like;
    // The temporary is named after this file ("" the target) and the tag, "save" or "bak".
    std::string namedAfter;
    const char* tag = "save";
    // Asked just before the rename; false leaves everything as it was (ReplaceStep::Aborted).
    std::function<bool()> beforeRename;
};

struct ReplaceResult {
    ReplaceStep step = ReplaceStep::Done;
    int err = 0;  // errno of the failing step
    bool ok() const { return step == ReplaceStep::Done; }
    // The new file is in place (perhaps not yet safe on the disk).
    bool replaced() const { return ok() || step == ReplaceStep::FolderSync; }
};

// Writes `bytes` to a temporary file in `path`'s folder and renames it over `path`. A link at
// `path` is replaced itself, never followed; anything but a regular file (or a link to one) is
// refused (ReplaceStep::NotAFile). A file size limit (SIGXFSZ) fails the write with
// EFBIG instead of ending the process. On any failure nothing but the temporary was touched,
// and it is removed.
ReplaceResult replaceFile(const std::string& path, std::string_view bytes,
                          const ReplaceOptions& options);
// A stretch of a file: `bytes`, then `zeros` bytes of zero.
struct FilePiece {
    std::string_view bytes;
    std::size_t zeros = 0;
};
// The same with the file's bytes given as pieces that follow one another, so that a large
// buffer is written where it lies rather than copied behind a header first, and stretches known
// to be zero are not even looked at.
ReplaceResult replaceFileWith(const std::string& path, std::span<const FilePiece> pieces,
                              const ReplaceOptions& options);

// Removes the temporaries of changes of `path` whose writer is gone (see above).
void removeStaleTemporaries(const std::string& path);

}  // namespace korvel::platform

/*
 * Reads file metadata through the system: stampOf fills a stamp from stat, and isImmutable asks
 * for the inode flags through a briefly opened descriptor.
 */
#include "disk/host/file_stamp.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvel::disk::inline host {

int stampOf(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    // On failure the stamp keeps its former values.
    if (::stat(path.c_str(), &st) != 0) return errno;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    // Seconds and nanoseconds joined: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return 0;
}

bool isImmutable(const std::string& path) {
    // O_NONBLOCK: a FIFO put in the image's place must not block the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    int flags = 0;
    // A file system that does not support this request counts as not immutable.
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL);
    ::close(fd);
    return immutable;
}

}  // namespace korvel::disk::inline host

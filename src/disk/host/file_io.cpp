/*
 * Opens, reads and writes whole files through raw descriptors that do not outlive the call, except
 * the one openRegular hands to its caller. The reading functions all go through openRegular for
 * the type check and then readFully; the writing ones share writeFully. Each keeps the first error
 * it meets, and still closes its descriptor.
 */
#include "disk/host/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/io_error.h"

namespace korvel::disk::inline host::fileio {

namespace {

// The error for a file of type `mode` that is no regular file: a socket cannot even be opened
// (ENXIO, which the texts read as "Drive not ready"), so it is told before.
int notRegular(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : common::IO_NOT_A_FILE;
}

}  // namespace

// O_NONBLOCK keeps a pipe from blocking the open.
int openRegular(const std::string& path, int& fd, int64_t& size) {
    // A failing stat is not reported here: the open below then gives the errno.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        fd = -1;
        return notRegular(named.st_mode);
    }
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    // The path may name something else by the time it is opened, so the type is checked again on
    // the descriptor, which can no longer change its file.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular(st.st_mode);
    }
    size = st.st_size;
    return 0;
}

namespace {

// Reads up to `n` bytes; stops early only at the end of the file.
int readFully(int fd, uint8_t* dst, std::size_t n, std::size_t& got) {
    got = 0;
    while (got < n) {
        // A read may return fewer bytes than asked or be interrupted by a signal, so the loop goes
        // on until n bytes are in or read gives 0.
        ssize_t r = ::read(fd, dst + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return 0;
}

// Writes all n bytes from `offset` on, resuming after short writes; pwrite takes an explicit
// position, so the descriptor's own offset plays no part.
int writeFully(int fd, const uint8_t* src, std::size_t n, int64_t offset) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::pwrite(fd, src + done, n - done,
                             static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return errno;
        done += static_cast<std::size_t>(w);
    }
    return 0;
}
}  // namespace

int probe(const std::string& path, int64_t& size, std::array<uint8_t, 16>& header) {
    header.fill(0);
    int fd = -1;
    if (int err = openRegular(path, fd, size)) return err;
    std::size_t got = 0;
    // A file under 16 bytes is no error: the count is dropped and the rest of the header keeps its
    // zeros.
    int err = readFully(fd, header.data(), header.size(), got);
    ::close(fd);
    return err;
}

int readAll(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& out) {
    return readFrom(path, 0, maxBytes, 0, out);
}

int readFrom(const std::string& path, std::size_t skip, std::size_t maxBytes, std::size_t lead,
             std::vector<uint8_t>& out) {
    int fd = -1;
    int64_t size = 0;
    if (int err = openRegular(path, fd, size)) return err;
    // Compared before subtracting, since the unsigned difference would wrap: size 100 with skip
    // 128 gives 0, not a huge count.
    const auto available =
        static_cast<uint64_t>(size) > skip ? static_cast<uint64_t>(size) - skip : uint64_t{0};
    const std::size_t want = available < maxBytes ? static_cast<std::size_t>(available) : maxBytes;
    out.assign(lead + want, 0);
    std::size_t got = 0;
    int err = 0;
    if (want > 0 && skip > 0 && ::lseek(fd, static_cast<off_t>(skip), SEEK_SET) < 0)
        err = errno;
    else
        err = readFully(fd, out.data() + lead, want, got);
    ::close(fd);
    // Drops the part that was not filled, after an error or when the file shrank since its size
    // was taken; the lead zeros stay.
    out.resize(lead + got);
    return err;
}

int replace(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int err = writeFully(fd, bytes.data(), bytes.size(), 0);
    // close can report a write error that came late, so it must succeed before the rename;
    // otherwise the old file stays and the temporary one is removed.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(temp.c_str());
    return err;
}

int writeAt(const std::string& path, int64_t offset, std::span<const uint8_t> bytes) {
    // Neither created nor truncated: a missing file is an error, and bytes outside the written
    // range keep their values.
    int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = writeFully(fd, bytes.data(), bytes.size(), offset);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

}  // namespace korvel::disk::inline host::fileio

// Loaded into korvel-cli by the tests (LD_PRELOAD) to make fsync fail as a failing stick does:
// KORVEL_TEST_FSYNC_FOLDER=N fails the fsync of every folder with errno N,
// KORVEL_TEST_FSYNC_FILE=N that of every other file. Built for the tests only, never installed.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {

int injected(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::atoi(value) : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (const int err = injected(folder ? "KORVEL_TEST_FSYNC_FOLDER" : "KORVEL_TEST_FSYNC_FILE")) {
        errno = err;
        return -1;
    }
    return real(fd);
}

// korvel-cli is linked statically (see CMakeLists.txt). The code of SQLite (loading extensions)
// and of OpenSSL (network addresses) names glibc's dlopen, getaddrinfo and gethostbyname,
// which a static program cannot use safely: they would need the shared libraries of the very
// glibc it was built with. korvel-cli loads no code and resolves no host, so the link points
// those three names here, to functions that fail as the real ones do when nothing can be
// loaded or resolved.
#include <netdb.h>

extern "C" {

void* __wrap_dlopen(const char*, int) {
    return nullptr;
}

int __wrap_getaddrinfo(const char*, const char*, const struct addrinfo*, struct addrinfo** res) {
    if (res != nullptr) *res = nullptr;
    return EAI_FAIL;
}

struct hostent* __wrap_gethostbyname(const char*) {
    h_errno = NO_RECOVERY;
    return nullptr;
}

}  // extern "C"

#pragma once
// A system library opened the first time one of its functions is called. korvel-cli starts
// once per image in scripts, and the dynamic loader's work for a library it links (mapping,
// relocating, its initialisers) costs more than a small command's own work; so the libraries
// only some commands need (SQLite, Nettle and zlib for the catalogue, libjpeg for pictures,
// zlib, libbz2 and liblzma for packed images) are opened here when first needed. They stay the
// system's shared libraries (the package depends on them), so their security updates reach
// the program.
//
// The functions of such a library are defined in a *_calls.cpp file beside their users, each
// forwarding to the library's own (KORVEL_LAZY_CALL). Callers that can report a failure check
// ready() first and name the missing library; a call without that check ends the program with
// the loader's words instead of crashing.
#include <mutex>

namespace korvel::common {

class LazyLibrary {
public:
    explicit constexpr LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library once; false when the system lacks it (why() says so).
    bool ready();
    // The loader's words for a library that could not be opened ("libsqlite3.so.0: cannot
    // open shared object file: No such file or directory"); "" when it is open.
    const char* why() const { return why_; }
    // The library's function `name`. When the library or the function is missing the program
    // ends with status 1 after the loader's words on stderr.
    void* function(const char* name);

private:
    const char* soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    char why_[256] = {};
};

}  // namespace korvel::common

// Defines the C function `name` (declared by the library's header, whose declaration fixes the
// signature) as a call of the library's own through a pointer looked up once. Hidden: a program
// that also links the library through another one (the desktop's Qt links zlib) keeps that
// library's calls going straight to it.
#define KORVEL_LAZY_CALL(library, result, name, params, args)                                  \
    extern "C" __attribute__((visibility("hidden"))) result name params {                      \
        static const auto real = reinterpret_cast<decltype(&name)>((library).function(#name)); \
        return real args;                                                                      \
    }

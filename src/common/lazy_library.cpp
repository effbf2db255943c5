/*
 * Opens a shared library on first use and fetches its functions by name. The opening runs once
 * even with several threads, and a failure is remembered rather than tried again.
 */
#include "common/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvel::common {

namespace {

void copyWords(char* to, std::size_t size, const char* words) {
    std::snprintf(to, size, "%s", words != nullptr ? words : "unknown loader error");
}

[[noreturn]] void endWithout(const char* words) {
    std::fprintf(stderr, "cannot load a system library: %s\n", words);
    std::exit(1);
}

}  // namespace

bool LazyLibrary::ready() {
    std::call_once(once_, [this] {
        // RTLD_LOCAL: the library's symbols serve only the lookups made here, never another
        // library's references.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        // Copied at once, since a later loader call may overwrite dlerror's text; longer words are
        // cut to fit why_.
        if (handle_ == nullptr) copyWords(why_, sizeof why_, dlerror());
    });
    return handle_ != nullptr;
}

// Never returns null: a missing library or function ends the program.
void* LazyLibrary::function(const char* name) {
    if (!ready()) endWithout(why_);
    void* fn = dlsym(handle_, name);
    if (fn == nullptr) {
        char words[sizeof why_ + 64];
        copyWords(words, sizeof words, dlerror());
        endWithout(words);
    }
    return fn;
}

}  // namespace korvel::common

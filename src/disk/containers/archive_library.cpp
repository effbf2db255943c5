// Loading libarchive and its calls by name.
#include "disk/containers/archive_library.h"

#include <dlfcn.h>

#include <optional>

namespace korvel::disk::inline containers {

namespace {

// Looks up one function by name and stores it in fn, whose type comes from the libarchive headers.
// dlsym checks the name alone, so name and field must be paired correctly by hand.
template <typename F>
bool bind(void* handle, const char* name, F& fn) {
    fn = reinterpret_cast<F>(::dlsym(handle, name));
    return fn != nullptr;
}

std::optional<ArchiveLibrary> load() {
    // The soname fixes the binary interface, which has to match the headers compiled against.
    // RTLD_NOW makes unresolved functions fail here instead of at a later call, and RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    void* handle = ::dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    ArchiveLibrary l{};
    // The chain stops at the first missing name, leaving the remaining pointers null; hence the
    // table is handed out only when complete.
    const bool all = bind(handle, "archive_read_new", l.read_new) &&
                     bind(handle, "archive_read_free", l.read_free) &&
                     bind(handle, "archive_read_support_filter_gzip", l.support_filter_gzip) &&
                     bind(handle, "archive_read_support_filter_bzip2", l.support_filter_bzip2) &&
                     bind(handle, "archive_read_support_filter_xz", l.support_filter_xz) &&
                     bind(handle, "archive_read_support_format_zip", l.support_format_zip) &&
                     bind(handle, "archive_read_support_format_7zip", l.support_format_7zip) &&
                     bind(handle, "archive_read_support_format_tar", l.support_format_tar) &&
                     bind(handle, "archive_read_support_format_rar", l.support_format_rar) &&
                     bind(handle, "archive_read_support_format_rar5", l.support_format_rar5) &&
                     bind(handle, "archive_read_open_filename", l.open_filename) &&
                     bind(handle, "archive_read_open_memory", l.open_memory) &&
                     bind(handle, "archive_read_next_header", l.next_header) &&
                     bind(handle, "archive_read_data", l.read_data) &&
                     bind(handle, "archive_error_string", l.error_string) &&
                     bind(handle, "archive_filter_bytes", l.filter_bytes) &&
                     bind(handle, "archive_entry_pathname", l.entry_pathname) &&
                     bind(handle, "archive_entry_size", l.entry_size) &&
                     bind(handle, "archive_entry_size_is_set", l.entry_size_is_set) &&
                     bind(handle, "archive_entry_filetype", l.entry_filetype) &&
                     bind(handle, "archive_entry_is_encrypted", l.entry_is_encrypted);
    if (!all) return std::nullopt;
    return l;
}

}  // namespace

const ArchiveLibrary* archiveLibrary() {
    // Initialised once, on the first call, even with several threads calling. A failed load is
    // remembered too: later calls return nullptr without another attempt.
    static const std::optional<ArchiveLibrary> library = load();
    return library ? &*library : nullptr;
}

}  // namespace korvel::disk::inline containers

#pragma once
// libarchive, loaded on first use: it pulls in libxml2 and ICU, which every start of korvel-cli
// would pay for while only paths into archives need it.
#include <archive.h>
#include <archive_entry.h>

namespace korvel::disk::inline containers {

// The libarchive calls the archive reader makes.
struct ArchiveLibrary {
    decltype(&::archive_read_new) read_new;
    decltype(&::archive_read_free) read_free;
    decltype(&::archive_read_support_filter_gzip) support_filter_gzip;
    decltype(&::archive_read_support_filter_bzip2) support_filter_bzip2;
    decltype(&::archive_read_support_filter_xz) support_filter_xz;
    decltype(&::archive_read_support_format_zip) support_format_zip;
    decltype(&::archive_read_support_format_7zip) support_format_7zip;
    decltype(&::archive_read_support_format_tar) support_format_tar;
    decltype(&::archive_read_support_format_rar) support_format_rar;
    decltype(&::archive_read_support_format_rar5) support_format_rar5;
    decltype(&::archive_read_open_filename) open_filename;
    decltype(&::archive_read_open_memory) open_memory;
    decltype(&::archive_read_next_header) next_header;
    decltype(&::archive_read_data) read_data;
    decltype(&::archive_error_string) error_string;
    decltype(&::archive_filter_bytes) filter_bytes;
    decltype(&::archive_entry_pathname) entry_pathname;
    decltype(&::archive_entry_size) entry_size;
    decltype(&::archive_entry_size_is_set) entry_size_is_set;
    decltype(&::archive_entry_filetype) entry_filetype;
    decltype(&::archive_entry_is_encrypted) entry_is_encrypted;
};

// The library, loaded once; nullptr when it cannot be loaded.
const ArchiveLibrary* archiveLibrary();

}  // namespace korvel::disk::inline containers

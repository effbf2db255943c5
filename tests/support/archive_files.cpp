/*
 * Packs a list of named byte blocks into one archive held wholly in memory, using libarchive's
 * writer. The format, filter and encryption are chosen on the handle first, then the memory target
 * is opened, then a header and its data are written per file. The buffer is allocated large up
 * front and cut to the reported size after closing.
 */
#include "support/archive_files.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace korvel::test {

namespace {

// Zip and 7z are complete formats in themselves, while a compressed tar is the tar format plus a
// filter that compresses the whole stream.
void setKind(archive* a, ArchiveKind kind) {
    switch (kind) {
        case ArchiveKind::Zip:
            archive_write_set_format_zip(a);
            return;
        case ArchiveKind::SevenZip:
            archive_write_set_format_7zip(a);
            return;
        case ArchiveKind::Tar:
            archive_write_set_format_pax_restricted(a);
            return;
        case ArchiveKind::TarGz:
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_gzip(a);
            return;
        case ArchiveKind::TarBz2:
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_bzip2(a);
            return;
        case ArchiveKind::TarXz:
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_xz(a);
            return;
    }
}

}  // namespace

std::vector<uint8_t> archiveBytes(ArchiveKind kind, const std::vector<ArchiveFile>& files,
                                  const std::string& passphrase) {
    archive* a = archive_write_new();
    setKind(a, kind);
    if (!passphrase.empty()) {
        archive_write_set_options(a, "zip:encryption=zipcrypt");
        archive_write_set_passphrase(a, passphrase.c_str());
    }
    // Room for the bytes stored plain and each entry's headers; libarchive reports what it used.
    std::size_t room = std::size_t{1} << 20;
    // The name is counted twice because zip stores it in both the local header and the central
    // directory.
    for (const ArchiveFile& f : files) room += f.bytes.size() + f.name.size() * 2 + 512;
    std::vector<uint8_t> out(room);
    std::size_t used = 0;
    if (archive_write_open_memory(a, out.data(), out.size(), &used) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    for (const ArchiveFile& f : files) {
        archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, f.name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        // The size goes into the header, so it must be set before archive_write_header.
        archive_entry_set_size(e, static_cast<la_int64_t>(f.bytes.size()));
        if (archive_write_header(a, e) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(a));
        archive_write_data(a, f.bytes.data(), f.bytes.size());
        archive_entry_free(e);
    }
    // Closing flushes pending data and trailing structures, so `used` is final only from here on.
    archive_write_close(a);
    archive_write_free(a);
    out.resize(used);
    return out;
}

}  // namespace korvel::test

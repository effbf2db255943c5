#pragma once
// Archives for tests, written by libarchive: zip, 7z and tar (plain, gzip, bzip2, xz), with any
// entry names (also "../" and absolute ones) and, for zip, traditional encryption.
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

enum class ArchiveKind { Zip, SevenZip, Tar, TarGz, TarBz2, TarXz };

struct ArchiveFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The archive's bytes; `passphrase` encrypts a zip's entries.
std::vector<uint8_t> archiveBytes(ArchiveKind kind, const std::vector<ArchiveFile>& files,
                                  const std::string& passphrase = "");

}  // namespace korvel::test

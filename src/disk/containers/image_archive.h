#pragma once
// Archives as read-only folders of disk images: zip, 7z, tar (plain or gzip, bzip2, xz
// compressed) and rar, read through libarchive. An image inside is named by the archive's path
// followed by the name the archive stores: "games.zip/disks/GAME.ATR". Names inside are only
// ever compared, never used as paths on disk, so "../" or "/etc/x" inside an archive reach
// nothing outside it. Every read is bounded: an image unpacks to at most MAX_UNPACKED bytes, an
// archive to at most MAX_ARCHIVE_UNPACKED and to at most MAX_ARCHIVE_RATIO times its own size
// (but always one image's worth); encrypted entries are refused; an archive inside an archive is
// read, one inside that is refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::disk::inline containers {

inline constexpr std::size_t MAX_ARCHIVE_UNPACKED = std::size_t{256} << 20;
inline constexpr std::size_t MAX_ARCHIVE_RATIO = 1000;
inline constexpr std::size_t MAX_ARCHIVE_ENTRIES = 65536;

enum class ArchiveFault {
    None,
    Unreadable,      // the archive file cannot be opened (see `detail`)
    NoLibrary,       // libarchive cannot be loaded
    Damaged,         // not an archive libarchive reads, or damaged
    Encrypted,       // the entry is encrypted
    TooLarge,        // more than the caps allow would be unpacked
    TooManyEntries,  // more than MAX_ARCHIVE_ENTRIES entries
    NotFound,        // no entry of that name
    TooDeep,         // an archive inside an archive inside the archive
    NoImage,         // named alone, the archive holds no disk image
    SeveralImages,   // named alone, the archive holds more than one disk image
};

struct ArchiveEntry {
    std::string name;  // as the archive stores it
    int64_t size = -1;
    bool encrypted = false;
};

struct ArchiveListing {
    ArchiveFault fault = ArchiveFault::None;
    std::string detail;  // libarchive's own words, when it gave some
    std::vector<ArchiveEntry> entries;
};

struct ArchiveMember {
    ArchiveFault fault = ArchiveFault::None;
    std::string detail;
    std::string name;  // the entry read (for an archive named alone: its only image)
    std::vector<uint8_t> bytes;
};

// An archive in a file (`path`) or in memory (`bytes`, when `path` is empty).
struct ArchiveSource {
    std::string path;
    std::span<const uint8_t> bytes;
};

// Names that say archive: .zip, .7z, .rar, .tar, .tar.gz/.tgz, .tar.bz2/.tbz2/.tbz,
// .tar.xz/.txz (any case).
bool isArchiveName(std::string_view name);
// Names that say disk image: .atr, .xfd (also packed .gz, .bz2, .xz), .dcm, .atx, .pro.
bool isDiskImageName(std::string_view name);

// The regular-file entries of the archive.
ArchiveListing listArchive(const ArchiveSource& source);
// The bytes of entry `name`, at most `limit` (TooLarge beyond).
ArchiveMember readArchiveEntry(const ArchiveSource& source, std::string_view name,
                               std::size_t limit);

// A path that goes into an archive: the archive file and the name inside ("" for the archive
// named alone).
struct ArchivePath {
    std::string archive;
    std::string inner;
};
// Splits `path` after its first part that is a regular file named like an archive; nullopt when
// no part is. The rest is taken as written, never resolved on disk.
std::optional<ArchivePath> splitArchivePath(const std::string& path);

// A catalogue path "ARCHIVE!INNER" split at its first "!" that follows an archive's name (no
// file is looked at); nullopt for a path of a plain file.
std::optional<ArchivePath> splitIndexPath(const std::string& path);

// The image the path names: the entry `inner`, or inside an archive entry one level down
// ("outer.zip/inner.zip/GAME.ATR"); for the archive named alone, its only image.
ArchiveMember readImageInArchive(const ArchivePath& path);
// The same for an archive in a file or in memory.
ArchiveMember readImageIn(const ArchiveSource& source, const std::string& inner);

// The images an archive holds, for walks: entries named like images, and those of the
// archives inside it as "INNER.zip/IMAGE" (their own faults left out).
ArchiveListing listArchiveImages(const std::string& archivePath);

}  // namespace korvel::disk::inline containers

#pragma once
// What the catalogue records of one image and of each file on it. Every field the index stores
// is declared here and nowhere else: the scanner fills these records, the database writes them
// column by column (catalogue_store.cpp), so a richer identification of an image is one new
// field here, its filling in image_scan.cpp and its column in the schema.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel::catalogue {

// Identity of a file's bytes as the DAT files of known dumps give it: lower-case hex digits.
struct Digests {
    std::string crc32;  // 8 digits
    std::string md5;    // 32 digits
    std::string sha1;   // 40 digits
};

// Where and when the image file was seen; a second index run reads the image again only when
// one of these changed.
struct FileStamp {
    int64_t size = 0;
    int64_t mtimeNs = 0;  // modification time, nanoseconds since 1970
    int64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct FileRecord {
    std::string path;  // Atari path from the root, names joined with ">" ("GAMES>PACMAN.COM")
    std::string name;  // the last name of the path ("PACMAN.COM")
    int64_t size = 0;  // bytes of the whole chain
    std::string kind;  // the content kind key, as ls --json gives it ("binary_load", "text", ...)
    std::string sha1;
    std::string crc32;
    std::optional<int32_t> loadAddress;  // binary load files: lowest segment start
    std::optional<int32_t> runAddress;   // binary load files: the RUN vector
    std::string text;  // UTF-8 text of a text file or BASIC listing, for the full-text search
};

struct ImageRecord {
    std::string path;  // absolute path of the image file, as the walk found it
    FileStamp stamp;
    Digests digests;           // of the whole file, container header included
    std::string format;        // "ATR", "XFD"; "" when the file is no image korvel reads
    std::string fileSystem;    // "DOS 2.0", "DOS 2.5", "MyDOS", "DOS 2", "SpartaDOS", ""
    std::string health;        // "healthy", "damaged" or "unreadable"
    int32_t freeSectors = -1;  // as the disk records them; -1 unknown
    std::vector<FileRecord> files;
};

}  // namespace korvel::catalogue

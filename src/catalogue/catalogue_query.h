#pragma once
// Searching an open catalogue: files by Atari name, words of their text, digest or kind; whole
// images by digest or as known or unknown dumps; duplicate images and files found on several
// images; the known name of an image.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_db.h"
#include "catalogue/image_record.h"

namespace korvel::catalogue {

enum class KnownFilter { Any, Known, Unknown };

// The criteria of a search; every one given must hold. Name, text and kind look at files only;
// a digest at files and whole images; known/unknown at images (with file criteria: the files
// on such images).
struct FindQuery {
    std::string nameGlob;  // Atari name pattern (*, ?, [..]), any case; with ">" or "/" a path
    std::string words;     // words that must all occur in a file's name or text
    std::string sha1;
    std::string crc32;
    std::string kind;  // basic, load, text, picture or font
    KnownFilter known = KnownFilter::Any;
};

// One match: a file (Atari path as ls --recursive writes it) or a whole image (path "").
struct FindHit {
    std::string image;
    std::string path;
    int64_t size = 0;
};

// The kinds --kind takes.
bool isFindKind(const std::string& kind);

// The matches, ordered by image and Atari path; `status` set on a database error.
std::vector<FindHit> findInCatalogue(const Database& db, const FindQuery& query, DbStatus& status);

struct FileGroup {
    std::string sha1;
    int64_t size = 0;
    std::vector<std::pair<std::string, std::string>> places;  // image, Atari path
};
struct Duplicates {
    std::vector<std::vector<std::string>> images;  // paths of images with the same bytes
    std::vector<FileGroup> files;                  // non-empty files found on several images
};

// The groups, largest first.
Duplicates findDuplicates(const Database& db, DbStatus& status);

// The names of the known dumps an image of these digests and size is, "" when none.
std::string knownNameOf(const Database& db, const Digests& digests, int64_t size, DbStatus& status);

}  // namespace korvel::catalogue

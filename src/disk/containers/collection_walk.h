#pragma once
// The one walk over a collection's folders, for the batch commands and the catalogue alike:
// every image below a folder, also inside archives (one nested level). Linked folders are
// followed, each folder walked once (the folders themselves first, what links lead to
// afterwards, so a loop or a second link to a folder ends there). The callers differ only in
// what they do with errors, which the policy says.
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "disk/containers/image_archive.h"

namespace korvel::disk::inline containers {

struct FoundImage {
    std::string
        path;  // root joined with the path below it; inside an archive ARCHIVE + sep + INNER
    std::string relative;  // the path below root, names inside archives made safe as paths
};

struct WalkPolicy {
    std::function<bool(const std::string& name)> isImage;
    // Between an archive's path and the name inside: '/' for the commands' ARCHIVE/INNER, '!'
    // for the catalogue's ARCHIVE!INNER.
    char archiveSeparator = '/';
    // Also the first error of a subfolder (other than one it may not read) goes to `ec`; else
    // only the root's own.
    bool subfolderErrors = false;
    // Told of each archive that cannot be read; archives are left out silently without it.
    std::function<void(const std::string& archive, const ArchiveListing& listing)> archiveFault;
};

// The images below `root`, sorted by path. `ec` is set when `root` cannot be read (or is no
// folder), and as the policy says; what was found is still returned.
std::vector<FoundImage> walkCollection(const std::string& root, const WalkPolicy& policy,
                                       std::error_code& ec);

// A name inside an archive as a path below the archive's own: empty parts, "." and ".." are
// dropped, so that nothing made from it lands outside ("_" when nothing is left).
std::string safeInnerPath(const std::string& name);

}  // namespace korvel::disk::inline containers

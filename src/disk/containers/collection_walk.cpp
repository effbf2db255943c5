// Walking a collection's folders and archives for images.
#include "disk/containers/collection_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

namespace korvel::disk::inline containers {

namespace fs = std::filesystem;

namespace {

// Identity of a folder (device and inode), so that one reached again is not walked twice.
using FolderId = std::pair<dev_t, ino_t>;

// stat follows symbolic links, so a link and the folder it leads to give the same identity.
// Without a value the caller skips only the check for repeats and still tries to open the folder.
std::optional<FolderId> folderId(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

void addArchiveImages(const FoundImage& archive, const WalkPolicy& policy,
                      std::vector<FoundImage>& found) {
    const ArchiveListing listing = listArchiveImages(archive.path);
    if (listing.fault != ArchiveFault::None) {
        if (policy.archiveFault) policy.archiveFault(archive.path, listing);
        return;
    }
    // The image test sees the last part of the name; without a slash rfind gives npos, and npos +
    // 1 is 0, so the whole name is taken. `path` keeps the name as stored so that the entry can be
    // looked up again; only `relative` is cleaned.
    for (const ArchiveEntry& e : listing.entries)
        if (policy.isImage(e.name.substr(e.name.rfind('/') + 1)))
            found.push_back({archive.path + policy.archiveSeparator + e.name,
                             archive.relative + "/" + safeInnerPath(e.name)});
}

}  // namespace

std::string safeInnerPath(const std::string& name) {
    std::string out;
    std::size_t from = 0;
    while (from <= name.size()) {
        // npos is larger than any size, so the last part ends at the name's end; `from` then
        // passes it and the loop stops.
        const std::size_t to = std::min(name.find('/', from), name.size());
        const std::string part = name.substr(from, to - from);
        // ".." is dropped, not resolved: "../a//x/../b" becomes "a/x/b".
        if (!part.empty() && part != "." && part != "..") out += (out.empty() ? "" : "/") + part;
        from = to + 1;
    }
    return out.empty() ? "_" : out;
}

std::vector<FoundImage> walkCollection(const std::string& root, const WalkPolicy& policy,
                                       std::error_code& ec) {
    std::vector<FoundImage> found, archives;
    if (!fs::is_directory(root, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return found;
    }
    std::set<FolderId> walked;
    std::vector<fs::path> folders{fs::path()}, linked;  // relative to root
    // A link waits until `folders` is empty, so a folder that can also be reached directly is
    // found under its own path, not the link's.
    while (!folders.empty() || !linked.empty()) {
        std::vector<fs::path>& from = folders.empty() ? linked : folders;
        const fs::path relative = from.back();
        from.pop_back();
        const fs::path dir = relative.empty() ? fs::path(root) : fs::path(root) / relative;
        const std::optional<FolderId> id = folderId(dir);
        if (id && !walked.insert(*id).second) continue;
        std::error_code dirError;
        fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, dirError);
        for (; !dirError && it != fs::directory_iterator(); it.increment(dirError)) {
            std::error_code typeError;
            const std::string name = it->path().filename().string();
            // is_directory follows links and is_symlink does not, so a link to a folder gets here
            // too and is then set apart. An entry whose type cannot be told, such as a dangling
            // link, falls through to the `continue`.
            if (it->is_directory(typeError))
                (it->is_symlink(typeError) ? linked : folders).push_back(relative / name);
            else if (!it->is_regular_file(typeError))
                continue;
            else if (policy.isImage(name))
                found.push_back({it->path().string(), (relative / name).string()});
            else if (isArchiveName(name))
                archives.push_back({it->path().string(), (relative / name).string()});
        }
        const bool reported = relative.empty() ||
                              (policy.subfolderErrors && dirError != std::errc::permission_denied);
        // `ec` is clear once the root has passed as a folder, so this keeps the first error; the
        // walk goes on with the remaining folders.
        if (dirError && reported && !ec) ec = dirError;
    }
    for (const FoundImage& archive : archives) addArchiveImages(archive, policy, found);
    // Directory order is unspecified and archive contents were added last, so the order of the
    // result rests on this sort alone.
    std::sort(found.begin(), found.end(),
              [](const FoundImage& a, const FoundImage& b) { return a.path < b.path; });
    return found;
}

}  // namespace korvel::disk::inline containers

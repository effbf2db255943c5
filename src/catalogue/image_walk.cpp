#include "catalogue/image_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "common/strings.h"
#include "disk/containers/image_archive.h"

namespace korvel::catalogue {

namespace fs = std::filesystem;

namespace {

// Identity of a folder (device and inode), so that one reached again is not walked twice.
using FolderId = std::pair<dev_t, ino_t>;

std::optional<FolderId> folderId(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

// The images inside an archive as "ARCHIVE!INNER"; an archive that cannot be read is left out,
// as an unreadable folder is.
void addArchiveImages(const std::string& archive, const ImageNameTest& isImage,
                      std::vector<std::string>& found) {
    for (const disk::ArchiveEntry& e : disk::listArchiveImages(archive).entries)
        if (isImage(e.name.substr(e.name.rfind('/') + 1))) found.push_back(archive + "!" + e.name);
}

}  // namespace

bool isAtrOrXfdName(const std::string& name) {
    if (name.size() < 4 || name[name.size() - 4] != '.') return false;
    const std::string ext = common::upperAscii(name.substr(name.size() - 3));
    return ext == "ATR" || ext == "XFD";
}

std::vector<std::string> walkImageFiles(const std::string& root, const ImageNameTest& isImage,
                                        std::error_code& ec) {
    std::vector<std::string> found;
    if (!fs::is_directory(root, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return found;
    }
    std::set<FolderId> walked;
    // The folders themselves first, what links lead to afterwards.
    std::vector<fs::path> folders{fs::path(root)}, linked;
    while (!folders.empty() || !linked.empty()) {
        std::vector<fs::path>& from = folders.empty() ? linked : folders;
        const fs::path dir = from.back();
        from.pop_back();
        const std::optional<FolderId> id = folderId(dir);
        if (id && !walked.insert(*id).second) continue;
        std::error_code dirError;
        fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, dirError);
        for (; !dirError && it != fs::directory_iterator(); it.increment(dirError)) {
            std::error_code typeError;
            if (it->is_directory(typeError))
                (it->is_symlink(typeError) ? linked : folders).push_back(it->path());
            else if (it->is_regular_file(typeError) && isImage(it->path().filename().string()))
                found.push_back(it->path().string());
            else if (it->is_regular_file(typeError) &&
                     disk::isArchiveName(it->path().filename().string()))
                addArchiveImages(it->path().string(), isImage, found);
        }
        if (dirError && dir == fs::path(root) && !ec) ec = dirError;
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace korvel::catalogue

#include "catalogue/image_walk.h"

#include "common/strings.h"
#include "disk/containers/collection_walk.h"

namespace korvel::catalogue {

bool isAtrOrXfdName(const std::string& name) {
    if (name.size() < 4 || name[name.size() - 4] != '.') return false;
    const std::string ext = common::upperAscii(name.substr(name.size() - 3));
    return ext == "ATR" || ext == "XFD";
}

std::vector<std::string> walkImageFiles(const std::string& root, const ImageNameTest& isImage,
                                        std::error_code& ec) {
    // The catalogue's policy: only the root's own error counts; unreadable subfolders and
    // archives are left out, as if absent.
    disk::WalkPolicy policy;
    policy.isImage = isImage;
    policy.archiveSeparator = '!';
    std::vector<std::string> found;
    for (disk::FoundImage& image : disk::walkCollection(root, policy, ec))
        found.push_back(std::move(image.path));
    return found;
}

}  // namespace korvel::catalogue

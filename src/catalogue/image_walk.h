#pragma once
// The image files below a folder, for the catalogue: the collection walk korvel-cli's
// --recursive takes too (disk/containers/collection_walk.h), with the catalogue's policy:
// unreadable subfolders and archives skipped; the test of what counts as an image given by the
// caller.
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace korvel::catalogue {

using ImageNameTest = std::function<bool(const std::string& name)>;

// True for a name ending in ".atr" or ".xfd" in any case.
bool isAtrOrXfdName(const std::string& name);

// Paths of the images below `root` (root joined with the path below it), sorted; an image inside
// an archive as "ARCHIVE!INNER" (the name the archive stores). `ec` is set
// when `root` itself cannot be read (or is no folder); what was found is still returned.
std::vector<std::string> walkImageFiles(const std::string& root, const ImageNameTest& isImage,
                                        std::error_code& ec);

}  // namespace korvel::catalogue

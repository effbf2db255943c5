#pragma once
// Volume queries of the PC side.
#include <string>

namespace korvel::common {

// Name of the file system that holds PFAD ("ext4", "tmpfs", "UDF", ...); "" when the query
// fails or the type is unknown. Only "UDF" changes behaviour (folder listing).
std::string GETFILESYSTEM(const std::string& PFAD);

// True when files can be created in `folder` (permissions, read-only or immutable volumes).
bool folderWritable(const std::string& folder);

}  // namespace korvel::common

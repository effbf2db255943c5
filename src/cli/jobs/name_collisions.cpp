/*
 * Groups the given paths by the Atari name their last component yields, then reports each group of
 * two or more as one error listing its paths.
 */
#include "cli/jobs/name_collisions.h"

#include <filesystem>
#include <map>

#include "cli/jobs/image_change.h"

namespace korvel::cli::inline jobs {

bool atariNamesDistinct(CliSession& session, const std::vector<std::string>& paths) {
    std::map<disk::AtariName, std::vector<std::string>> byName;
    for (const std::string& path : paths)
        if (const auto name = disk::typedName(std::filesystem::path(path).filename().string()))
            byName[*name].push_back(path);
    bool distinct = true;
    for (const auto& [name, given] : byName) {
        // A clash does not end the loop, so one call reports all the groups before it returns
        // false.
        if (given.size() < 2) continue;
        std::string list;
        for (const std::string& path : given) list += (list.empty() ? "" : ", ") + path;
        session.reportError(writeText(session, W_SAME_ATARI_NAME),
                            disk::displayName(name) + " (" + list + ")");
        distinct = false;
    }
    return distinct;
}

}  // namespace korvel::cli::inline jobs

/*
 * Works on path strings alone and never touches the disk, so a result need not exist. The folder
 * functions rely on the trailing "/" of WORK_DIR and keep it, which lets their results be passed
 * back in as the next WORK_DIR.
 */
#include "app/folder_paths.h"

#include <filesystem>

namespace korvel::app {

std::string folderLabel(const std::string& WORK_DIR) {
    if (WORK_DIR.size() <= 1) return WORK_DIR;
    return WORK_DIR.back() == '/' ? WORK_DIR.substr(0, WORK_DIR.size() - 1) : WORK_DIR;
}

std::string parentFolder(const std::string& WORK_DIR) {
    if (WORK_DIR.size() <= 1) return "/";
    // The search starts before the trailing slash: in "/a/b/" it finds index 2 and returns "/a/".
    const auto slash = WORK_DIR.rfind('/', WORK_DIR.size() - 2);
    return slash == std::string::npos ? "/" : WORK_DIR.substr(0, slash + 1);
}

std::string childFolder(const std::string& WORK_DIR, std::string_view rowName) {
    if (rowName.size() >= 2 && rowName.front() == '[' && rowName.back() == ']')
        rowName = rowName.substr(1, rowName.size() - 2);
    return WORK_DIR + std::string(rowName) + "/";
}

std::string chosenWorkDir(std::string_view folder) {
    std::string dir(folder);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir == "/" ? dir : dir + "/";
}

std::string helpFilePath(const std::string& STAMMPFAD, const lang::Sprache& sprache) {
    std::string name(sprache.tx(lang::H_STA_ROWS, 10));
    if (!name.empty() && name.front() == '\\') name.front() = '/';
    // A start folder of "/" is dropped, or a name beginning with "/" would give "//".
    return (STAMMPFAD == "/" ? std::string() : STAMMPFAD) + name;
}

std::vector<std::string> installedHelpFolders(const std::string& programFolder) {
    const std::filesystem::path bin = std::filesystem::path(programFolder).lexically_normal();
    // "/usr/bin/" has an empty filename, so its parent "/usr/bin" is taken before the comparison
    // with "bin".
    const std::filesystem::path dir = bin.has_filename() ? bin : bin.parent_path();
    if (dir.filename() != "bin") return {};
    return {(dir.parent_path() / "share" / "korvel").string()};
}

}  // namespace korvel::app

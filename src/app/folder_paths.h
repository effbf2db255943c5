#pragma once
// Path arithmetic of the PC folder the main window lists (WORK_DIR always ends in "/"), and the
// other files that live in the start folder.
#include <string>
#include <string_view>
#include <vector>

#include "lang/sprache.h"

namespace korvel::app {

// The folder label: WORK_DIR without its trailing "/" ("/" itself stays "/").
std::string folderLabel(const std::string& WORK_DIR);

// The parent of WORK_DIR, again ending in "/"; "/" stays "/".
std::string parentFolder(const std::string& WORK_DIR);

// WORK_DIR + the folder row's name without its brackets + "/" ("[GAMES]" -> WORK_DIR/GAMES/).
std::string childFolder(const std::string& WORK_DIR, std::string_view rowName);

// WORK_DIR for a folder picked in the folder dialog: the folder + "/", the root as "/".
std::string chosenWorkDir(std::string_view folder);

// The help document of the current language: STAMMPFAD + H_STA[10] with "/" for the "\".
std::string helpFilePath(const std::string& STAMMPFAD, const lang::Sprache& sprache);

// Where else F1 looks for the help documents: the installed package's data folder, when the
// program runs from an installed "bin" folder (/usr/bin/korvel: /usr/share/korvel). A program
// started anywhere else has none, so a start folder without documents says so.
std::vector<std::string> installedHelpFolders(const std::string& programFolder);

// The working copy's name in the start folder is fixed; so is the configuration file's.
inline constexpr std::string_view WORKING_COPY_NAME = "atari.tmp";

}  // namespace korvel::app

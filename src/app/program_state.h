#pragma once
// Everything the main window shares with the windows it opens: the open image and its tables,
// the PC folder table, the language, the palette, the hand-over values and the command states.
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_state.h"
#include "disk/atari_disk.h"
#include "disk/host/file_stamp.h"
#include "disk/host/pc_folder.h"
#include "graphics/palette.h"
#include "lang/sprache.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "selection/handover.h"

namespace korvel::app {

struct Programm {
    Programm(platform::Dialogs& dialogs, platform::Desktop& desktop)
        : dialogs(dialogs), desktop(desktop), disk(dialogs, sprache) {}
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    platform::Dialogs& dialogs;
    platform::Desktop& desktop;
    lang::Sprache sprache;
    disk::AtariDisk disk;  // image, working copy, ALISTE/STAPEL, APUFFER, EOLC, extension lists
    disk::PcFolder pc;     // PLISTE
    graphics::Palette palette;
    selection::Uebergabe uebergabe;  // TYP, MODE, SEK_NR, I_AKT, I_MAX, F_ABBR
    CommandStates commands;

    std::string WORK_DIR;  // listed PC folder, ending in "/"; empty when none was chosen
    int32_t SRT_MAX = -1;  // last row of the current Atari listing

    // What the other windows read from the main window when a command opens them.
    int32_t atariSelection = -1;   // selected row of the Atari list (index into ALISTE), or -1
    std::string LabelPcFile;       // name of the open image
    std::string LabelPcDirectory;  // the listed folder, without trailing "/"
    // Name of the image the working copy was built from; unlike LabelPcFile it outlives the
    // activation refresh, so a window opened later still names the image it shows.
    std::string openImage;
    // The image file as it was when the working copy was read from it: a disk change first
    // checks that it is still the same file, unchanged (see disk/host/file_stamp.h).
    disk::FileStamp listedStamp;

    // The start folder cannot be written: settings are not saved and the working copy stays in
    // memory. The user is told once (startFolderReported).
    bool startFolderReadOnly = false;
    bool startFolderReported = false;

    // Where the help documents are looked for after the start folder: the program's own folder
    // (the build puts them there) and the installed documentation beside it. Empty: none.
    std::vector<std::string> helpFolders;
};

}  // namespace korvel::app

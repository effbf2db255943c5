#pragma once
// The core of the main window's show-picture and character-set commands: read the selected
// Atari file into APUFFER, set the hand-over values, and guess or check the format. The window
// then shows the mode dialog or the picture window.
#include <cstdint>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "selection/handover.h"

namespace korvel::graphics {

// Show picture, up to the mode dialog: MODE := 1, I_AKT := selectedRow, SEK_NR := its first
// sector, I_MAX := LESEFILE, TYP := the guessed format, F_ABBR := false. False (nothing read,
// TYP 0) for a row outside the directory table.
bool loadPictureFile(disk::AtariDisk& disk, selection::Uebergabe& u, int32_t selectedRow);

// Character set: reads the file of `selectedRow` as loadPictureFile does (MODE and TYP are
// the caller's) and checks its length; true when the view is to be opened. A row outside
// the directory table reads nothing and gives false.
bool LADEZS(disk::AtariDisk& disk, selection::Uebergabe& u, int32_t selectedRow,
            platform::Dialogs& dialogs, const lang::Sprache& sp);

}  // namespace korvel::graphics

#pragma once
// The main window's disk-changing commands (see disk_changes.h): one QAction each, in the
// menu "Diskette" and, for some, on the toolbar.
#include <cstdint>

namespace korvel::app {

enum class ChangeAct : uint8_t {
    CopyIn,
    CopyFolderIn,
    Delete,
    Rename,
    Lock,
    Unlock,
    NewFolder,
    NewImage,
    BootDisk,
    Undo,
    Count
};

}  // namespace korvel::app

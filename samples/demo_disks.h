#pragma once
// The demo disks the build puts in the demo start folder: DEMO.ATR (a file of every kind),
// PICTURES.ATR, MYDOS.ATR (subdirectories, enhanced density), DOUBLE.ATR (256-byte sectors),
// ENHANCED.XFD (DOS 2.5) and SPARTA.ATR (a SpartaDOS disk the program refuses). All but the
// SpartaDOS one are written by the disk writer, so they are laid out as their DOS writes them.
#include <filesystem>

namespace korvel::samples {

// Writes the demo disks into `folder` (which must exist); exits the program on a failure.
void writeDemoDisks(const std::filesystem::path& folder);

}  // namespace korvel::samples

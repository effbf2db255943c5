#pragma once
// An AtariDisk ready for tests: scripted dialogs, a language, a PC folder for the images and
// a separate start folder for the working copy, both removed afterwards.
//
//   DiskFixture f;
//   ASSERT_TRUE(f.open(builder));          // writes TEST.ATR, checks, copies, root level
//   int32_t last = f.disk.ATLISTE();
#include <string>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "support/disk_image_builder.h"
#include "support/scripted_dialogs.h"

namespace korvel::test {

struct DiskFixture {
    ScriptedDialogs dialogs;
    lang::Sprache sprache;  // German unless a test switches
    TempFolder images;      // PCPFAD
    TempFolder start;       // STAMMPFAD / TEMPPFAD
    disk::AtariDisk disk{dialogs, sprache};

    DiskFixture();
    // Writes the builder's image as images/name (ATR or XFD by the name's extension), then
    // SEKFORMAT, LESEPCFILE and the root level; true when the image is usable.
    bool open(const DiskImageBuilder& builder, const std::string& name = "TEST.ATR",
              const AtrOptions& options = {});
    // SEKFORMAT + LESEPCFILE + root level for a file already in PCPFAD.
    bool openExisting(const std::string& name);
};

}  // namespace korvel::test

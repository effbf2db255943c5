#pragma once
// An opened image for sector editor tests: the image is built in code, written to a private
// folder and loaded into a fresh working copy, as the main window does.
#include <gtest/gtest.h>

#include <string>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "selection/handover.h"
#include "support/disk_image_builder.h"
#include "support/scripted_dialogs.h"

namespace korvel::test {

struct EditorFixture : ::testing::Test {
    TempFolder folder;
    ScriptedDialogs dialogs;
    lang::Sprache sprache;
    disk::AtariDisk disk{dialogs, sprache};
    selection::Uebergabe handover;

    // Writes the image as folder/name and opens it (format check + working copy).
    void openImage(const DiskImageBuilder& image, const std::string& name = "TEST.ATR",
                   const AtrOptions& options = {}) {
        if (name.size() > 4 && (name.ends_with(".xfd") || name.ends_with(".XFD")))
            image.writeXfd(folder.path(), name);
        else
            image.writeAtr(folder.path(), name, options);
        disk.TMPPFAD(folder.str());
        disk.PCPFAD = folder.str();
        ASSERT_TRUE(disk.SEKFORMAT(name));
        disk.LESEPCFILE(name);
        ASSERT_EQ(disk.IOSTA, 0);
    }

    // Lists the root directory and returns the row of `name` (as listed, e.g. "HELLO   .TXT").
    int32_t rowOf(const std::string& listedName) {
        disk.rootLevel();
        int32_t last = disk.ATLISTE();
        for (int32_t i = 0; i <= last; ++i)
            if (disk.ALISTE[static_cast<std::size_t>(i)].NAME.starts_with(listedName)) return i;
        ADD_FAILURE() << listedName << " not listed";
        return 0;
    }

    // Hand-over values of the main window for file mode on row `row`.
    void fileMode(int32_t row) {
        handover.I_AKT = row;
        handover.SEK_NR = disk.ALISTE[static_cast<std::size_t>(row)].SECT;
        handover.MODE = 1;
    }

    // Hand-over values for disk mode; the editor will ask for the start sector.
    void diskMode(std::optional<std::string> startAnswer) {
        handover.SEK_NR = 1;
        handover.MODE = 0;
        dialogs.inputAnswers.push_back(std::move(startAnswer));
    }
};

}  // namespace korvel::test

#pragma once
// A picture window with its colour dialog over an in-memory file buffer, for offscreen tests.
#include <QApplication>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "graphics/colour_dialog.h"
#include "graphics/palette.h"
#include "graphics/picture_window.h"
#include "lang/sprache.h"
#include "selection/handover.h"
#include "support/scripted_dialogs.h"

namespace korvel::test {

// The one QApplication of the test program; never destroyed, since tearing Qt down from the
// exit handlers crashes in its input-device cleanup.
inline QApplication& guiApp() {
    static int argc = 1;
    static char name[] = "test_gui_picture_window";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A Koala file header (FF 80, compression type, colour registers 13-15 and 17) followed by
// `records`.
inline std::vector<uint8_t> koalaFile(uint8_t type, std::vector<uint8_t> records) {
    std::vector<uint8_t> file(27, 0);
    file[0] = 0xFF;
    file[1] = 0x80;
    file[7] = type;
    file[13] = 0x36;  // red
    file[14] = 0xC8;  // lime
    file[15] = 0x94;  // navy
    file[17] = 0x0F;  // white background
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

struct PictureFixture {
    ScriptedDialogs dialogs;
    lang::Sprache sprache;
    std::unique_ptr<disk::AtariDisk> disk = std::make_unique<disk::AtariDisk>(dialogs, sprache);
    selection::Uebergabe u;
    graphics::Palette palette;
    std::unique_ptr<graphics::TFarbForm> farb;
    std::unique_ptr<graphics::TBildForm> form;

    PictureFixture() {
        guiApp();
        farb = std::make_unique<graphics::TFarbForm>(palette, sprache);
        form = std::make_unique<graphics::TBildForm>(*disk, u, palette, sprache, dialogs, *farb);
    }
    ~PictureFixture() {
        form.reset();
        farb.reset();
    }

    // Puts `file` into APUFFER as the Atari file `name` (row 0) and opens the window.
    void open(int32_t MODE, int32_t TYP, const std::vector<uint8_t>& file,
              const std::string& name = "PICTURE .PIC") {
        std::copy(file.begin(), file.end(), disk->APUFFER.begin());
        u.I_MAX = static_cast<int32_t>(file.size()) - 1;
        u.MODE = MODE;
        u.TYP = TYP;
        u.I_AKT = 0;
        disk->ALISTE[0].NAME = name;
        form->show();
        QApplication::processEvents();
    }

    QRgb pixel(int x, int y) const { return form->picture().pixel(x, y) & 0xFFFFFFu; }
};

}  // namespace korvel::test

// The picture and character-set commands of the real main window, from a disk image to the
// shown picture, the colour dialog in between.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/list_box.h"
#include "app/list_click.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "graphics/colour_dialog.h"
#include "graphics/mode_dialog.h"
#include "graphics/picture_status.h"
#include "picture_fixture.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

// Takes picture files from a disk image through the real main window to the shown picture. SetUp
// builds the image and the configuration, then starts the window; selectFile() clicks the image
// and then the file in it; run() triggers a command and answers the modal windows that follow.
// What the picture window showed is copied into a Shown before it is closed, and the tests check
// that copy. This desktop stub cancels folder and file dialogs, so no test waits for a real one.
struct NoDesktop : platform::Desktop {
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> saveFileName(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    bool openDocument(const std::string&) override { return true; }
};

// What the picture window showed before the test closed it.
struct Shown {
    // Stays false when the command ends without a picture window, as after a cancelled mode
    // dialog.
    bool opened = false;
    QString caption, format;
    QImage picture;
};

class FromMainWindow : public ::testing::Test {
protected:
    TempFolder start, disks;
    // The window holds pointers to these two, so they must outlive it.
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    std::unique_ptr<app::THauptForm> window;
    // Read while the fixture is constructed, before SetUp changes the current folder.
    std::filesystem::path previousFolder = std::filesystem::current_path();

    void SetUp() override {
        guiApp();
        std::filesystem::current_path(start.path());
        std::vector<uint8_t> koala = koalaFile(2, {0x00, 0x1F, 0xFF, 0x1B});
        // 0x55 is 01 01 01 01 in bits, so every pixel has value 1. The four bytes appended are the
        // file's colours, and value 1 takes the second of them, 0x36.
        std::vector<uint8_t> gr15(7680, 0x55);
        gr15.insert(gr15.end(), {0x00, 0x36, 0xC8, 0x94});
        // 0x1B is 00 01 10 11 in bits: the values 0, 1, 2, 3 from left to right, each two pixels
        // wide.
        std::vector<uint8_t> font(1024, 0x1B);
        DiskImageBuilder b(720, 128);
        b.addFile("KOALA", "PIC", koala);
        b.addFile("GR15", "MIC", gr15);
        b.addFile("FONT", "FNT", font);
        b.writeAtr(disks.path(), "PICS.ATR");
        // Has to exist before the window is made. The seventh line is the folder to list, the
        // eighth the language.
        std::ofstream(start.path() / "korvel.cfg", std::ios::binary)
            << "DOC,TXT\r\nACT\r\nCOM\r\nMIC,PIC\r\nFNT\r\nBAS\r\n" + disks.str() + "/\r\nen\r\n";
        window = std::make_unique<app::THauptForm>(&dialogs, &desktop);
        app::attachStandardWindows(*window);
        window->show();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes while its start folder is still the current one; only then is the old
        // folder restored.
        window->close();
        window.reset();
        std::filesystem::current_path(previousFolder);
    }

    static void clickRow(app::ListBox* list, int row) {
        // A failed ASSERT leaves only this function, and the caller carries on.
        ASSERT_TRUE(app::clickListRow(list, row)) << "row " << row;
    }

    void selectFile(const QString& name) {
        for (int row = 0; row < window->PcList->count(); ++row)
            if (window->PcList->item(row)->text().startsWith("PICS.ATR"))
                clickRow(window->PcList, row);
        // Has to follow the click on the image, which fills this list with the image's files.
        for (int row = 0; row < window->AtariList->count(); ++row)
            if (window->AtariList->item(row)->text().contains(name)) {
                clickRow(window->AtariList, row);
                return;
            }
        FAIL() << name.toStdString() << " is not listed";
    }

    // Runs `command`; the modal windows it opens are answered as they come up: the mode dialog
    // by `onMode`, the picture window by recording it (after `onPicture`) and closing it.
    Shown run(app::Act command, const std::function<void(graphics::TGrModusForm&)>& onMode,
              const std::function<void(graphics::TBildForm&)>& onPicture = {}) {
        Shown shown;
        // Repeats, because one command can open the mode dialog and then the picture window, and
        // trigger() returns only after both are closed. `onMode` must therefore close its dialog,
        // or the command never ends.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* mode = qobject_cast<graphics::TGrModusForm*>(modal)) onMode(*mode);
            if (auto* bild = qobject_cast<graphics::TBildForm*>(modal)) {
                // Runs before the recording, so `shown` holds the picture as `onPicture` left it.
                // While a colour dialog opened from here is on top, neither cast matches.
                if (onPicture) onPicture(*bild);
                shown = {true, bild->windowTitle(), bild->statusPanel()->field(1)->text(),
                         bild->picture()};
                bild->close();
            }
        });
        poll.start(5);
        window->action(command)->trigger();
        return shown;
    }
};

TEST_F(FromMainWindow, KoalaPictureIsGuessedAndShown) {
    selectFile("KOALA");
    bool koalaPreselected = false;
    const Shown shown = run(app::Act::Picture, [&](graphics::TGrModusForm& mode) {
        koalaPreselected = mode.radio(3)->isChecked();
        mode.okButton()->click();
    });
    EXPECT_TRUE(koalaPreselected);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.caption, "KOALA.PIC");
    EXPECT_EQ(shown.format, "Koala-Illustrator (4 colors)");
    // 0x1B: background (file colour white), then red, lime, navy.
    EXPECT_EQ(shown.picture.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    // With two pixels to a value, x = 2 is value 1 and x = 6 is value 3.
    EXPECT_EQ(shown.picture.pixel(2, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shown.picture.pixel(6, 191) & 0xFFFFFFu, 0x000080u);
}

TEST_F(FromMainWindow, CancelledModeDialogShowsNoPicture) {
    selectFile("GR15");
    const Shown shown =
        run(app::Act::Picture, [](graphics::TGrModusForm& mode) { mode.cancelButton()->click(); });
    EXPECT_FALSE(shown.opened);
}

TEST_F(FromMainWindow, Graphics15RecolouredThroughThePaletteCommand) {
    selectFile("GR15");
    QImage before;
    const Shown shown = run(
        app::Act::Picture, [](graphics::TGrModusForm& mode) { mode.okButton()->click(); },
        [&](graphics::TBildForm& bild) {
            before = bild.picture();
            auto* farb = bild.parentWidget()->findChild<graphics::TFarbForm*>();
            // Queued before the palette command is triggered, since that command waits for the
            // colour dialog to close.
            QTimer::singleShot(0, farb, [farb] {
                farb->preset2Button()->click();
                farb->okButton()->click();
            });
            bild.action(graphics::BildAction::Palette1)->trigger();
        });
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(before.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);         // 0x36 from the file: red
    EXPECT_EQ(shown.picture.pixel(0, 0) & 0xFFFFFFu, 0x808080u);  // preset 2, value 1: gray
    // The preset unticked the file colours, and OK stored that for the whole program.
    EXPECT_FALSE(window->programm().palette.F_RD);
}

TEST_F(FromMainWindow, MulticolourFontOpensWithoutAQuestion) {
    selectFile("FONT");
    // The handler is empty because no mode dialog may come up for a character set.
    const Shown shown = run(app::Act::CharSetColor, [](graphics::TGrModusForm&) {});
    ASSERT_TRUE(shown.opened);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(shown.format, "character set");
    // 1024 bytes of 8 bits are 8192 pixels, which is 128 x 64.
    EXPECT_EQ(shown.picture.size(), QSize(128, 64));
    EXPECT_EQ(shown.picture.pixel(2, 0) & 0xFFFFFFu, 0xFF00FFu);  // value 1, start palette
}

}  // namespace
}  // namespace korvel::test

// "Sektoren editieren" in the main window opens the sector editor in file and in disk mode.
#include <QLabel>
#include <QTimer>

#include "app/window_registry.h"
#include "gui_app/main_window_fixture.h"
#include "sector_editor/edit_form.h"

namespace korvel::test {
namespace {

struct Seen {
    QString title, fileName, diskSector;
};

// Runs the command and reads the editor while it is open, then closes it.
Seen runSectorEditor(app::THauptForm& w) {
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* form = qobject_cast<sector_editor::TEditForm*>(QApplication::activeModalWidget());
        if (!form) return;
        seen = {form->windowTitle(), form->findChild<QLabel*>("F_Name")->text(),
                form->findChild<QLabel*>("D_Sek")->text()};
        form->reject();
    });
    w.action(app::Act::DiskEdit)->trigger();
    return seen;
}

TEST_F(MainWindowTest, SectorEditorOpensInFileAndDiskMode) {
    DiskImageBuilder image(720, 128);
    image.addFile("README", "TXT", std::string_view("hello"));
    image.writeAtr(disks.path(), "Demo.atr");
    configureDisks();
    auto& w = startProgram();
    app::attachStandardWindows(w);
    openImage("Demo.atr");
    clickRow(w.AtariList, 0);

    model().view.focus = app::Control::AtariList;
    Seen file = runSectorEditor(w);
    EXPECT_EQ(file.title, "DEMO.ATR");
    EXPECT_EQ(file.fileName, "README.TXT");
    EXPECT_EQ(file.diskSector, "$0004");

    openImage("Demo.atr");  // closing the editor re-listed the folder
    model().view.focus = app::Control::PcList;
    dialogs.inputAnswers.push_back("$2D0");
    Seen whole = runSectorEditor(w);
    EXPECT_EQ(whole.fileName, "---");
    EXPECT_EQ(whole.diskSector, "$02D0");
}

}  // namespace
}  // namespace korvel::test

// The sector map window from the main window: hovering names the holder, a click on a file's
// cell selects the file in the Atari list (inside its subdirectory too), a double-click opens
// the sector editor at that sector.
#include "app/sector_map_window.h"

#include <QMenuBar>
#include <QTimer>

#include "main_window_fixture.h"

namespace korvel::test {
namespace {

class SectorMapWindowTest : public MainWindowTest {
protected:
    int32_t pacmanFirst = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        DiskImageBuilder b;
        b.addFile("README", "TXT", std::string(300, 'A'));
        const int32_t games = b.addDirectory("GAMES");
        pacmanFirst = b.addFile("PACMAN", "COM", std::vector<uint8_t>(500, 7),
                                FileOptions().inDir(games).mydos());
        b.writeBitmap();
        b.writeAtr(disks.path(), "MAP.ATR");
    }

    // Runs `steps` on the map window while it is open, then opens it from its menu item.
    void withMap(const std::function<void(app::SectorMapWindow&)>& steps) {
        QTimer::singleShot(0, [steps] {
            auto* w = qobject_cast<app::SectorMapWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            steps(*w);
            if (w->isVisible()) w->reject();
        });
        window->sectorMapAction()->trigger();
    }

    static void mouse(app::SectorMapView* view, QEvent::Type type, int32_t sector) {
        const QPoint at = view->cellCentre(sector);
        const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
};

TEST_F(SectorMapWindowTest, HoverNamesTheHolderAndAClickSelectsTheFile) {
    configureDisks("en");
    startProgram();
    openImage("MAP.ATR");
    EXPECT_EQ(window->sectorMapAction()->text(), "Sector map …");
    withMap([this](app::SectorMapWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Sector map: MAP.ATR");
        EXPECT_EQ(w.view()->sectorAt(w.view()->cellCentre(pacmanFirst)), pacmanFirst);
        mouse(w.view(), QEvent::MouseMove, 360);
        EXPECT_EQ(w.holderText(), "Sector 360: VTOC");
        mouse(w.view(), QEvent::MouseMove, pacmanFirst);
        EXPECT_EQ(w.holderText(), QString("Sector %1: GAMES>PACMAN.COM").arg(pacmanFirst));
        mouse(w.view(), QEvent::MouseButtonPress, pacmanFirst);
    });
    // The subdirectory is entered and the file selected, as the user's own clicks would.
    ASSERT_GE(window->AtariList->currentRow(), 0);
    EXPECT_TRUE(window->AtariList->currentItem()->text().startsWith("PACMAN  .COM"))
        << window->AtariList->currentItem()->text().toStdString();
}

TEST_F(SectorMapWindowTest, DoubleClickOpensTheSectorEditorThere) {
    configureDisks("de");
    startProgram();
    openImage("MAP.ATR");
    EXPECT_EQ(window->sectorMapAction()->text(), "Sektorkarte …");
    int32_t opened = -1, mode = -1;
    window->hooks().sectorEditor = [&] {
        opened = programm().uebergabe.START;
        mode = programm().uebergabe.MODE;
    };
    withMap([](app::SectorMapWindow& w) {
        mouse(w.view(), QEvent::MouseMove, 362);
        EXPECT_EQ(w.holderText(), "Sektor 362: Verzeichnis");
        mouse(w.view(), QEvent::MouseButtonDblClick, 362);
    });
    EXPECT_EQ(opened, 362);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(programm().uebergabe.START, 0);  // used once only
}

TEST_F(SectorMapWindowTest, NothingOpensWithoutAnImage) {
    configureDisks("en");
    startProgram();
    window->sectorMapAction()->trigger();
    EXPECT_EQ(window->sectorMapWindow(), nullptr);
}

}  // namespace
}  // namespace korvel::test

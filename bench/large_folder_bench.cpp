// The main window on a folder of 5,000 disk images against the same start on an empty folder:
// start-up until the window is shown with the folder listed, the activation refresh that lists
// it again after every closed window or box, and walking the PC list with the arrow keys (each
// step opens the image on the new row). The images are hard links to one 720-sector image, so
// the folder costs one image's space while the listing reads 5,000 entries.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "support/disk_image_builder.h"

namespace {

namespace fs = std::filesystem;
using korvel::test::DiskImageBuilder;
using korvel::test::TempFolder;

constexpr int IMAGES = 5000;

QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "large_folder_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A start folder whose korvel.cfg lists `disks`.
struct Start {
    TempFolder start, disks;
    explicit Start(int images) {
        if (images > 0) {
            DiskImageBuilder b(720, 128);
            for (int i = 0; i < 40; ++i)
                b.addFile("FILE" + std::to_string(i), "TXT", std::string_view("text"));
            b.writeAtr(disks.path(), "IMAGE0000.ATR");
            for (int i = 1; i < images; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "IMAGE%04d.ATR", i);
                fs::create_hard_link(disks.path() / "IMAGE0000.ATR", disks.path() / name);
            }
        }
        std::ofstream(start.path() / "korvel.cfg", std::ios::binary)
            << "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
               "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n"
            << disks.str() << "/\r\nde\r\n";
    }
};

Start& folder(int images) {
    static Start empty(0), full(IMAGES);
    Start& s = images > 0 ? full : empty;
    fs::current_path(s.start.path());
    return s;
}

void BM_StartupToShownWindow(benchmark::State& state) {
    application();
    const int images = static_cast<int>(state.range(0));
    folder(images);
    for (auto _ : state) {
        auto window = std::make_unique<korvel::app::THauptForm>();
        korvel::app::attachStandardWindows(*window);
        window->show();
        QApplication::processEvents();  // the first activation lists the folder
        if (window->PcList->count() != images + 1) state.SkipWithError("folder not listed");
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Arg(0)->Arg(IMAGES)->Unit(benchmark::kMillisecond);

// What every closed window or box costs: the folder is listed again.
void BM_ActivationRefresh(benchmark::State& state) {
    application();
    const int images = static_cast<int>(state.range(0));
    folder(images);
    korvel::app::THauptForm window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.FormActivate();
        if (window.PcList->count() != images + 1) state.SkipWithError("folder not listed");
    }
}
BENCHMARK(BM_ActivationRefresh)->Arg(0)->Arg(IMAGES)->Unit(benchmark::kMillisecond);

// One Down key in the middle of the 5,000 rows: the selection moves and the image opens.
void BM_ArrowKeyOpensTheNextImage(benchmark::State& state) {
    application();
    folder(IMAGES);
    korvel::app::THauptForm window;
    window.show();
    QApplication::processEvents();
    korvel::app::ListBox* list = window.PcList;
    list->setCurrentRow(IMAGES / 2);
    for (auto _ : state) {
        const int key = list->currentRow() < IMAGES / 2 + 100 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        if (window.AtariList->count() != 40) state.SkipWithError("image not listed");
    }
}
BENCHMARK(BM_ArrowKeyOpensTheNextImage)->Unit(benchmark::kMillisecond);

// End and Home jump over the whole list, opening the image at either end.
void BM_EndAndHomeKeys(benchmark::State& state) {
    application();
    folder(IMAGES);
    korvel::app::THauptForm window;
    window.show();
    QApplication::processEvents();
    korvel::app::ListBox* list = window.PcList;
    bool toEnd = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, toEnd ? Qt::Key_End : Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        toEnd = !toEnd;
    }
    if (list->count() != IMAGES + 1) state.SkipWithError("folder not listed");
}
BENCHMARK(BM_EndAndHomeKeys)->Unit(benchmark::kMillisecond);

}  // namespace

// The main window under the offscreen platform: start-up until the window is shown with a folder
// of six disk images listed, and selecting an image row until its Atari list is filled.
// Targets: start-up under 300 ms, selecting an image under 10 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "support/disk_image_builder.h"

namespace {

using korvel::test::DiskImageBuilder;

QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "main_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A start folder whose korvel.cfg lists a folder of six images, each with 40 files.
struct DemoFolders {
    korvel::test::TempFolder start, disks;
    DemoFolders() {
        for (const char* name : {"A.ATR", "B.ATR", "C.ATR", "D.ATR", "E.ATR", "F.ATR"}) {
            DiskImageBuilder b(720, 128);
            for (int i = 0; i < 40; ++i)
                b.addFile("FILE" + std::to_string(i), "TXT", std::string_view("text"));
            b.writeAtr(disks.path(), name);
        }
        std::ofstream(start.path() / "korvel.cfg", std::ios::binary)
            << "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
               "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n"
            << disks.str() << "/\r\nde\r\n";
        std::filesystem::current_path(start.path());
    }
};

DemoFolders& folders() {
    static DemoFolders f;
    return f;
}

void BM_StartupToShownWindow(benchmark::State& state) {
    application();
    folders();
    for (auto _ : state) {
        auto window = std::make_unique<korvel::app::THauptForm>();
        korvel::app::attachStandardWindows(*window);
        window->show();
        QApplication::processEvents();  // the first activation lists the folder
        if (window->PcList->count() != 7) state.SkipWithError("folder not listed");
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

void BM_SelectImageRow(benchmark::State& state) {
    application();
    folders();
    korvel::app::THauptForm window;
    window.show();
    QApplication::processEvents();
    korvel::app::ListBox* list = window.PcList;
    int row = 1;
    for (auto _ : state) {
        list->setCurrentRow(row);
        emit list->rowClicked();
        if (window.AtariList->count() != 40) state.SkipWithError("image not listed");
        row = row % 6 + 1;
    }
}
BENCHMARK(BM_SelectImageRow)->Unit(benchmark::kMillisecond);

}  // namespace

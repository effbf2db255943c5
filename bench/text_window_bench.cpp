// The text window opening a 32 KiB file as a disassembly and as a hex dump, and searching the
// disassembly for a text it does not hold, under the offscreen platform.
// Targets: disassembly on screen under 150 ms, hex dump under 50 ms, the search under 20 ms.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <cstdint>
#include <vector>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "selection/handover.h"
#include "support/disk_image_builder.h"
#include "viewers/text_window.h"

namespace {

using korvel::viewers::TextAction;
using korvel::viewers::TTextForm;

// Every start-address question is answered with "0"; messages are counted.
struct AnswerZero : korvel::platform::Dialogs {
    int messages = 0;
    korvel::platform::Answer message(std::string_view, korvel::platform::Icon,
                                     korvel::platform::Buttons) override {
        ++messages;
        return korvel::platform::Answer::Ok;
    }
    std::optional<std::string> input(std::string_view, std::string_view,
                                     std::string_view) override {
        return "0";
    }
};

QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "text_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// 32 KiB of code-like bytes: a fixed pseudo-random walk through all opcodes.
std::vector<uint8_t> codeBytes(std::size_t n) {
    std::vector<uint8_t> out(n);
    uint32_t x = 0x2545F491;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return out;
}

// GAME.COM: one segment loading at 0x2000 that fills the 32 KiB buffer; DATA.DAT: 32 KiB data.
struct Fixture {
    korvel::test::TempFolder folder;
    AnswerZero dialogs;
    korvel::lang::Sprache sprache;
    korvel::disk::AtariDisk disk{dialogs, sprache};
    korvel::selection::Uebergabe ub;
    TTextForm form{disk, ub};

    Fixture() {
        korvel::test::DiskImageBuilder b(720, 128);
        const std::size_t data = 32768 - 6;
        std::vector<uint8_t> game{0xFF, 0xFF, 0x00, 0x20};
        const auto end = static_cast<uint16_t>(0x2000 + data - 1);
        game.push_back(static_cast<uint8_t>(end & 0xFF));
        game.push_back(static_cast<uint8_t>(end >> 8));
        const auto code = codeBytes(data);
        game.insert(game.end(), code.begin(), code.end());
        b.addFile("GAME", "COM", game);
        b.addFile("DATA", "DAT", codeBytes(32768));
        b.writeAtr(folder.path(), "bench.atr");
        disk.TMPPFAD(folder.str());
        disk.PCPFAD = folder.str();
        disk.SEKFORMAT("bench.atr");
        disk.LESEPCFILE("bench.atr");
        disk.rootLevel();
        disk.ATLISTE();
    }
    // Opens the window on ALISTE row `row` in mode TYP and lets it paint once.
    void open(int32_t TYP, int32_t row) {
        ub.TYP = TYP;
        form.setSelection(row, "bench.atr");
        form.show();
        QApplication::processEvents();
    }
};

void openView(benchmark::State& state, int32_t TYP, int32_t row) {
    application();
    Fixture f;
    for (auto _ : state) {
        f.open(TYP, row);
        state.PauseTiming();
        f.form.hide();
        state.ResumeTiming();
    }
    state.counters["lines"] = f.form.textArea()->document()->blockCount();
}

void BM_OpenDisassembly32k(benchmark::State& state) {
    openView(state, 3, 0);
}
BENCHMARK(BM_OpenDisassembly32k)->Unit(benchmark::kMillisecond);

void BM_OpenHexDump32k(benchmark::State& state) {
    openView(state, 1, 1);
}
BENCHMARK(BM_OpenHexDump32k)->Unit(benchmark::kMillisecond);

void BM_SearchMissingText32kDisassembly(benchmark::State& state) {
    application();
    Fixture f;
    f.open(3, 0);
    f.form.search().SUCHTEXT = "NOT IN HERE";
    for (auto _ : state) f.form.action(TextAction::Weiter)->trigger();
    if (f.dialogs.messages == 0) state.SkipWithError("the search found something");
}
BENCHMARK(BM_SearchMissingText32kDisassembly)->Unit(benchmark::kMillisecond);

}  // namespace

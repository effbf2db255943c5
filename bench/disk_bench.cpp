// Opening and listing disk images and reading files, as the main window and korvel-cli do.
// Targets: open + list of a root directory under 2 ms, a 32 KiB file read under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_images.h"
#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "support/disk_image_builder.h"

namespace {

using korvel::disk::AtariDisk;

// An image file in a private folder and a disk object whose working copy lives there too.
struct Fixture {
    explicit Fixture(const korvel::test::DiskImageBuilder& b)
        : disk(std::make_unique<AtariDisk>(dialogs, sprache)) {
        // The image must be written before open() looks for it by name, and both paths name the
        // folder it is in. dialogs and sprache are declared ahead of disk because the initializer
        // above uses them; the same order destroys disk first.
        b.writeAtr(folder.path(), "bench.atr");
        disk->TMPPFAD(folder.str());
        disk->PCPFAD = folder.str();
    }
    bool open() {
        // True only if SEKFORMAT accepts the image and IOSTA is 0 after both the read and the step
        // to the root.
        if (!disk->SEKFORMAT("bench.atr")) return false;
        disk->LESEPCFILE("bench.atr");
        disk->rootLevel();
        return disk->IOSTA == 0;
    }

    korvel::test::TempFolder folder;
    korvel::platform::SilentDialogs dialogs;
    korvel::lang::Sprache sprache;
    std::unique_ptr<AtariDisk> disk;
};

void BM_OpenAndListRoot(benchmark::State& state) {
    Fixture f(korvel::bench::listedDisk(static_cast<int32_t>(state.range(0))));
    for (auto _ : state) {
        // Opening is part of each timed pass here; BM_ListRoot opens once and times the listing
        // alone.
        if (!f.open()) state.SkipWithError("image not opened");
        benchmark::DoNotOptimize(f.disk->ATLISTE());
    }
}
BENCHMARK(BM_OpenAndListRoot)->Arg(720)->Arg(1040)->Unit(benchmark::kMicrosecond);

void BM_ListRoot(benchmark::State& state) {
    Fixture f(korvel::bench::listedDisk(720));
    if (!f.open()) state.SkipWithError("image not opened");
    for (auto _ : state) benchmark::DoNotOptimize(f.disk->ATLISTE());
}
BENCHMARK(BM_ListRoot)->Unit(benchmark::kMicrosecond);

void BM_ReadEveryFileOfFullDisk(benchmark::State& state) {
    Fixture f(korvel::bench::fullDisk());
    if (!f.open()) state.SkipWithError("image not opened");
    // The index of the last row, hence r <= last below. LESEFILE's result is treated the same way:
    // the first file of fullDisk() has 2 * 125 - 1 = 249 bytes, so 248 + 1 is added.
    const int32_t last = f.disk->ATLISTE();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int32_t r = 0; r <= last; ++r)
            bytes += f.disk->LESEFILE(f.disk->ALISTE[static_cast<std::size_t>(r)].SECT) + 1;
    }
    // bytes already sums over all passes, so it is not multiplied by the iterations as in the
    // benchmarks below.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadEveryFileOfFullDisk)->Unit(benchmark::kMicrosecond);

void BM_Read32KiB(benchmark::State& state) {
    Fixture f(korvel::bench::disk32k());
    if (!f.open()) state.SkipWithError("image not opened");
    // Called to fill ALISTE, whose row 0 then gives the start sector of BIG.DAT, the one file on
    // the disk.
    f.disk->ATLISTE();
    const int32_t start = f.disk->ALISTE[0].SECT;
    for (auto _ : state) benchmark::DoNotOptimize(f.disk->LESEFILE(start));
    state.SetBytesProcessed(state.iterations() * 32768);
}
BENCHMARK(BM_Read32KiB)->Unit(benchmark::kMicrosecond);

void BM_ReadWhole32KiB(benchmark::State& state) {
    Fixture f(korvel::bench::disk32k());
    if (!f.open()) state.SkipWithError("image not opened");
    f.disk->ATLISTE();
    const int32_t start = f.disk->ALISTE[0].SECT;
    for (auto _ : state) benchmark::DoNotOptimize(f.disk->readWholeFile(start));
    state.SetBytesProcessed(state.iterations() * 32768);
}
BENCHMARK(BM_ReadWhole32KiB)->Unit(benchmark::kMicrosecond);

}  // namespace

// The disk health check of whole disks, as korvel-cli check runs it per image.
// Targets: a 1040-sector disk checked in under 2 ms; the crafted 65535-sector disk of half a
// million entries sharing one chain in well under 2 s (the whole korvel-cli process is timed
// by cli_huge_disk_bench).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_images.h"
#include "disk/atari_disk.h"
#include "disk/dos2/disk_check.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "support/crafted_disks.h"
#include "support/disk_image_builder.h"

namespace {

using korvel::disk::AtariDisk;
using korvel::test::DiskImageBuilder;
using korvel::test::FileOptions;

std::vector<uint8_t> data(std::size_t n) {
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 31);
    return out;
}

// 1040 sectors nearly full: 40 files in the root and four MyDOS subdirectories of 60 files.
DiskImageBuilder enhancedCollectionDisk() {
    DiskImageBuilder b(1040, 128);
    for (int i = 0; i < 40; ++i) b.addFile("ROOT" + std::to_string(i), "DAT", data(600));
    for (int d = 0; d < 4; ++d) {
        const int32_t dir = b.addDirectory("DIR" + std::to_string(d));
        for (int i = 0; i < 60; ++i)
            b.addFile("F" + std::to_string(i), "COM", data(360), FileOptions().inDir(dir).mydos());
    }
    return b;
}

// A 720-sector disk full of files, with its VTOC bitmap, so every part of the check runs.
DiskImageBuilder fullDiskWithBitmap() {
    DiskImageBuilder b = korvel::bench::fullDisk();
    b.writeBitmap();
    return b;
}

struct Fixture {
    explicit Fixture(const DiskImageBuilder& b)
        : disk(std::make_unique<AtariDisk>(dialogs, sprache)) {
        b.writeAtr(folder.path(), "bench.atr");
        disk->TMPPFAD(folder.str());
        disk->PCPFAD = folder.str();
        ok = disk->SEKFORMAT("bench.atr");
        disk->LESEPCFILE("bench.atr");
        ok = ok && disk->IOSTA == 0;
    }

    korvel::test::TempFolder folder;
    korvel::platform::SilentDialogs dialogs;
    korvel::lang::Sprache sprache;
    std::unique_ptr<AtariDisk> disk;
    bool ok = false;
};

void runCheck(benchmark::State& state, const DiskImageBuilder& b) {
    Fixture f(b);
    if (!f.ok) state.SkipWithError("image not opened");
    std::size_t findings = 0;
    for (auto _ : state) {
        const korvel::disk::CheckReport r = korvel::disk::checkDisk(*f.disk);
        findings = r.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckEnhancedDisk(benchmark::State& state) {
    runCheck(state, enhancedCollectionDisk());
}
BENCHMARK(BM_CheckEnhancedDisk)->Unit(benchmark::kMicrosecond);

void BM_CheckFullDiskWithBitmap(benchmark::State& state) {
    runCheck(state, fullDiskWithBitmap());
}
BENCHMARK(BM_CheckFullDiskWithBitmap)->Unit(benchmark::kMicrosecond);

void BM_CheckLargestDisk(benchmark::State& state) {
    runCheck(state, korvel::bench::largestDisk());
}
BENCHMARK(BM_CheckLargestDisk)->Unit(benchmark::kMillisecond);

void BM_CheckSharedChainDisk(benchmark::State& state) {
    runCheck(state, korvel::test::sharedChainDisk(65535, 8146));
}
BENCHMARK(BM_CheckSharedChainDisk)->Unit(benchmark::kMillisecond);

}  // namespace

// The disk writer in-process: a 30 KB file put into a full-size DOS 2.5 image (opened from its
// bytes, checked before and after, written back to bytes, as korvel-cli put does), and a 1 MB
// tree of files in folders built into a new 16 MB MyDOS image.
#include <benchmark/benchmark.h>

#include "disk/dos2/disk_edit.h"
#include "disk/dos2/disk_edit_check.h"

namespace {

using namespace korvel;

std::vector<uint8_t> bytesOf(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 31);
    return v;
}

void BM_Put30KIntoDos25(benchmark::State& state) {
    auto blank = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::Dos25, 128, 1040),
                                          disk::Container::Atr);
    for (int i = 0; i < 20; ++i)  // a disk with files on it
        blank.put("", *disk::typedName("F" + std::to_string(i)), bytesOf(2000, 3), false);
    const std::vector<uint8_t> image = blank.bytes();
    const std::vector<uint8_t> data = bytesOf(30 * 1024, 1);
    for (auto _ : state) {
        disk::EditError error;
        auto e = disk::DiskEditor::open(image, false, std::nullopt, error);
        const auto before = disk::checkImage(e->image());
        e->put("", *disk::typedName("NEW.DAT"), data, false);
        const auto after = disk::checkImage(e->image());
        benchmark::DoNotOptimize(before.healthy() && after.healthy());
        benchmark::DoNotOptimize(e->bytes());
    }
}
BENCHMARK(BM_Put30KIntoDos25)->Unit(benchmark::kMillisecond);

void BM_Build1MBTreeInto16MBMyDos(benchmark::State& state) {
    // 16 folders of 32 files of 2 KB: 1 MB.
    const std::vector<uint8_t> data = bytesOf(2048, 5);
    for (auto _ : state) {
        auto e = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::MyDos, 256, 65535),
                                          disk::Container::Atr);
        for (int d = 0; d < 16; ++d) {
            const std::string dir = "DIR" + std::to_string(d);
            e.makeDirectory(dir);
            for (int f = 0; f < 32; ++f)
                e.put(dir, *disk::typedName("F" + std::to_string(f)), data, false);
        }
        const auto after = disk::checkImage(e.image());
        benchmark::DoNotOptimize(after.healthy());
        benchmark::DoNotOptimize(e.bytes());
    }
}
BENCHMARK(BM_Build1MBTreeInto16MBMyDos)->Unit(benchmark::kMillisecond);

}  // namespace

// korvel-cli map and diff as whole processes against check of the same disk: the largest sound
// MyDOS disk (65535 sectors of 256 bytes, 16 MB) and the crafted one whose 513,199 entries
// share one chain through every sector. Target: map, and diff of two such images (the second a
// copy with a few sectors changed), each within 1.5 x check. The process's own CPU time
// (cli_cpu_ms) is the steadier figure on a shared machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_images.h"
#include "support/crafted_disks.h"
#include "support/disk_image_builder.h"

namespace {

namespace fs = std::filesystem;

// A copy of `from` with one byte changed in every 4096th sector: files, directories, VTOC.
fs::path changedCopy(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    std::fstream f(to, std::ios::binary | std::ios::in | std::ios::out);
    for (std::streamoff s = 1; s <= 65535; s += 4096) {
        f.seekp(16 + (s - 1) * 256 + 17);
        f.put(static_cast<char>(0x5A));
    }
    return to;
}

struct Images {
    korvel::test::TempFolder folder;
    fs::path crafted = korvel::test::sharedChainDisk(65535, 8146).writeAtr(folder.path(), "c.atr");
    fs::path largest = korvel::bench::largestDisk().writeAtr(folder.path(), "l.atr");
    fs::path largestChanged = changedCopy(largest, folder.path() / "l2.atr");
    fs::path craftedChanged = changedCopy(crafted, folder.path() / "c2.atr");
};

Images& images() {
    static Images* i = new Images;
    return *i;
}

// CPU time (user + system) of one korvel-cli run with `args`, output thrown away; -1 when it
// failed (diff's 1 means different, not failed).
double runCli(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv = {const_cast<char*>(KORVEL_CLI_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(KORVEL_CLI_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void runCommand(benchmark::State& state, const std::string& command, bool crafted) {
    const Images& i = images();
    const fs::path& image = crafted ? i.crafted : i.largest;
    std::vector<std::string> args = {command, image.string()};
    if (command == "diff") args.push_back((crafted ? i.craftedChanged : i.largestChanged).string());
    double cpu = 0;
    for (auto _ : state) {
        const double ms = runCli(args);
        if (ms < 0) state.SkipWithError("korvel-cli failed");
        cpu += ms;
    }
    state.counters["cli_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(runCommand, CheckLargestDisk, "check", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(runCommand, MapLargestDisk, "map", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(runCommand, DiffLargestDisks, "diff", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(runCommand, CheckCraftedDisk, "check", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCommand, MapCraftedDisk, "map", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCommand, DiffCraftedDisks, "diff", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

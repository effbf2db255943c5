// korvel-cli as a whole process on the largest disks: `check` and `extract` of the crafted
// 65535-sector disk whose 513,199 entries share one chain through every sector, and of a sound
// disk of the same size. Targets for the crafted disk: each command under 2 s and under 100 MB
// resident (the max_rss_MB counter); the sound disk as fast as before. On a machine shared
// with other work the process's own CPU time (cli_cpu_ms) is the steadier figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_images.h"
#include "support/crafted_disks.h"
#include "support/disk_image_builder.h"

namespace {

namespace fs = std::filesystem;

// The images, written once per process.
struct Images {
    korvel::test::TempFolder folder;
    fs::path crafted = korvel::test::sharedChainDisk(65535, 8146).writeAtr(folder.path(), "c.atr");
    fs::path largest = korvel::bench::largestDisk().writeAtr(folder.path(), "l.atr");
};

Images& images() {
    static Images* i = new Images;
    return *i;
}

struct Usage {
    long maxRssKiB = -1;  // -1: the run failed
    double cpuMs = 0;     // user + system time of the process
};

// Runs korvel-cli with `args`, its output thrown away.
Usage runCli(const std::vector<std::string>& args) {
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
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
    // check and extract end with 1 on the crafted disk (they report what they found)
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return {};
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

void runCommand(benchmark::State& state, const std::string& command, bool crafted) {
    const fs::path& image = crafted ? images().crafted : images().largest;
    const fs::path out = images().folder.path() / "out";
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        std::vector<std::string> args = {command, image.string()};
        if (command == "extract") args.push_back(out.string());
        const Usage u = runCli(args);
        if (u.maxRssKiB < 0) state.SkipWithError("korvel-cli failed");
        peak = std::max(peak, u.maxRssKiB);
        cpu += u.cpuMs;
    }
    state.counters["max_rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["cli_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(runCommand, CheckCraftedDisk, "check", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCommand, ExtractCraftedDisk, "extract", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(runCommand, CheckLargestDisk, "check", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(runCommand, ExtractLargestDisk, "extract", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

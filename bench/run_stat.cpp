// Runs a command RUNS times as whole processes (output to /dev/null) and prints the medians of
// its CPU time (user + system, microseconds resolution from wait4's rusage) and of its minor
// page faults, and the largest peak resident memory of the runs:
//     cpu_ms faults max_rss_kb
// The time(1) tools round CPU time to 10 ms, more than a whole small command takes.
// Usage: run_stat RUNS COMMAND [ARGS...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Run {
    double cpuMs = 0;
    long faults = 0;
    long maxRssKb = 0;
};

// posix_spawn, not fork: the copy of this process that fork makes would add its own page
// faults to the child's figures before the exec.
bool runOnce(char** argv, Run& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    if (!WIFEXITED(status)) return false;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run = {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt, usage.ru_maxrss};
    return true;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: run_stat RUNS COMMAND [ARGS...]\n");
        return 2;
    }
    std::vector<double> cpu;
    std::vector<long> faults;
    long maxRss = 0;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOnce(argv + 2, run)) {
            std::fprintf(stderr, "run_stat: %s did not run to its end\n", argv[2]);
            return 1;
        }
        cpu.push_back(run.cpuMs);
        faults.push_back(run.faults);
        maxRss = std::max(maxRss, run.maxRssKb);
    }
    std::printf("%.3f %ld %ld\n", median(cpu), median(faults), maxRss);
    return 0;
}

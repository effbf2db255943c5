/*
 * Spawns the CLI with its standard streams redirected to files in a temporary folder, puts a
 * processor limit on the running child, then polls it against a wall-clock deadline. The wait
 * status comes back from the polling helper through a reference and is turned into the exit
 * number, while the helper's result gives the timeout flag. Because the output goes to files and
 * not pipes, a talkative child cannot block on a full pipe while the parent merely waits.
 */
#include "timed_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/disk_image_builder.h"
#include "support/file_text.h"

extern char** environ;

namespace korvel::test {

namespace {

int statusOf(int wstatus) {
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// The kernel ends the child with SIGXCPU once it has used `limit` of processor time.
void limitProcessorTime(pid_t pid, std::chrono::milliseconds limit) {
    // RLIMIT_CPU counts whole seconds, so the limit is rounded up: 1500 ms becomes 2, and 0 ms
    // becomes 1.
    const auto seconds = static_cast<rlim_t>(std::max<std::chrono::seconds::rep>(
        1, std::chrono::ceil<std::chrono::seconds>(limit).count()));
    // The hard limit lies one second later, so a child that handles or ignores SIGXCPU is still
    // killed by the kernel.
    const rlimit cpu{seconds, seconds + 1};
    prlimit(pid, RLIMIT_CPU, &cpu, nullptr);
}

// Waits for `pid` for at most `wallLimit`; kills it then. False when it was killed for its time.
bool waitWithin(pid_t pid, std::chrono::milliseconds wallLimit, int& wstatus) {
    const auto deadline = std::chrono::steady_clock::now() + wallLimit;
    bool ended = false;
    while (!(ended = waitpid(pid, &wstatus, WNOHANG) == pid) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!ended) {
        kill(pid, SIGKILL);
        // This blocking wait reaps the killed child and fills `wstatus`, which the caller decodes
        // even after a timeout.
        waitpid(pid, &wstatus, 0);
        return false;
    }
    return !(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGXCPU);
}

}  // namespace

TimedRun runCliTimed(const std::vector<std::string>& args, const std::string& cwd,
                     std::chrono::milliseconds limit) {
    TempFolder capture;
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

    std::vector<std::string> argv = {KORVEL_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    // The pointers refer into the strings of `argv`, which must stay unchanged until the spawn.
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);

    TimedRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, KORVEL_CLI_PATH, &actions, nullptr, argp.data(), environ) == 0) {
        limitProcessorTime(pid, limit);
        int wstatus = 0;
        run.timedOut = !waitWithin(pid, 10 * limit, wstatus);
        run.status = statusOf(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

bool sanitizerReport(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos;
}

}  // namespace korvel::test

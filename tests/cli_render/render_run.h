/*
 * Starts the program at KORVEL_CLI_PATH directly, without a shell, so arguments need no quoting.
 * Its stdout and stderr go to two files in a temporary folder, which are read back once the
 * process has ended and vanish with the folder on return.
 */
#pragma once
// Runs the built korvel-cli with arguments and collects exit status, stdout and stderr.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/disk_image_builder.h"

extern char** environ;

namespace korvel::test {

// A status of -1 means the program could not be started.
struct RenderRun {
    int status = -1;
    std::string out, err;
};

inline std::string slurpFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline RenderRun runKorvelCli(const std::vector<std::string>& args) {
    TempFolder capture;
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<std::string> argv = {KORVEL_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    // These pointers lead into the strings of argv, which must not change until the spawn call is
    // done.
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    RenderRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, KORVEL_CLI_PATH, &actions, nullptr, argp.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // Death by a signal becomes 128 plus its number, as in a shell: signal 11 gives 139.
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurpFile(outPath);
    run.err = slurpFile(errPath);
    return run;
}

}  // namespace korvel::test

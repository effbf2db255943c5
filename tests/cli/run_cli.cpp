/*
 * Spawns the program at KORVEL_CLI_PATH with stdout and stderr sent to two files in a fresh
 * temporary folder, waits for it to end, then reads both files into the result. Files rather than
 * pipes mean that a child with much output cannot block on a full pipe while the parent sits in
 * waitpid. The child gets its own variables and working folder, so those of the test process stay
 * as they are.
 */
#include "run_cli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/disk_image_builder.h"
#include "support/file_text.h"

extern char** environ;

namespace korvel::test {

namespace {

std::vector<std::string> childEnvironment(const CliEnv& env,
                                          const std::vector<std::string>& extra) {
    // Names are compared with their '=' included, so an extra TMP=x replaces TMP but leaves TMPDIR
    // alone.
    const auto overridden = [&extra](const std::string& var) {
        const std::string name = var.substr(0, var.find('=') + 1);
        return std::any_of(extra.begin(), extra.end(),
                           [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var = *e;
        if (!env.tmpdir.empty() && var.rfind("TMPDIR=", 0) == 0) continue;
        if (overridden(var)) continue;
        vars.push_back(var);
    }
    if (!env.tmpdir.empty()) vars.push_back("TMPDIR=" + env.tmpdir);
    vars.insert(vars.end(), extra.begin(), extra.end());
    return vars;
}

// The pointers lead into the strings' own buffers, so the vector must outlive the spawn and stay
// unchanged after this call. The null at the end marks where argv and envp stop.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> ptrs;
    for (std::string& s : strings) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
    return ptrs;
}

}  // namespace

CliRun runCli(const std::vector<std::string>& args, const CliEnv& env,
              const std::vector<std::string>& extra) {
    TempFolder capture;
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    if (!env.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, env.cwd.c_str());

    std::vector<std::string> argv = {KORVEL_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> vars = childEnvironment(env, extra);
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(vars);

    CliRun run;
    pid_t pid = 0;
    // If the spawn fails, status keeps its -1, which no exit status equals.
    if (posix_spawn(&pid, KORVEL_CLI_PATH, &actions, nullptr, argp.data(), envp.data()) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // A child ended by SIGKILL (9) gives 137.
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

}  // namespace korvel::test

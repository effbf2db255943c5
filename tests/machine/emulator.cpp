/*
 * Runs the emulator and its helper script as child processes under a time limit. bootDisk, dosRun
 * and writeDosFiles prepare folders and command files, then hand a command line to run, which owns
 * the pipe and the child and returns exit status and output. Results the Atari side writes land in
 * host folders, and atariLines splits such files into lines.
 */
#include "emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "support/file_text.h"

extern char** environ;

namespace korvel::test {

namespace fs = std::filesystem;

namespace {

// A jammed CPU drops into the emulator's monitor, which then waits for input forever.
constexpr std::string_view JAMMED = "CIM encountered";

bool executable(const fs::path& p) {
    return access(p.c_str(), X_OK) == 0;
}

// Walks PATH by its colons: "/bin:/usr/bin" is cut at 0 to 4, then 5 to 13, and the loop ends at
// 14. Using <= also visits an empty last entry, which stands for the current directory.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        if (executable(fs::path(dirs.substr(at, end - at)) / program)) return true;
        at = end + 1;
    }
    return false;
}

// Runs argv with stdin from `input`, collecting stdout and stderr until it exits, jams or
// `seconds` pass (then it is killed).
EmulatorRun run(std::vector<std::string> argv, int seconds,
                const std::string& input = "/dev/null") {
    int pipeFds[2];
    EmulatorRun out;
    if (pipe(pipeFds) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    // Both output streams share one pipe, so the jam message is found whichever stream carries it.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    // The pointers refer to argv's own strings, which must stay unchanged until the spawn.
    // posix_spawn does not search PATH, so the first one has to be a path.
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read would never report end of file after the child
    // exits.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return out;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Searching everything collected so far also finds a message split across two reads.
        if (left.count() <= 0 || out.output.find(JAMMED) != std::string::npos) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        // A timeout or an interrupted wait returns to the top, where the remaining time is worked
        // out afresh.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.output.append(buf, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int wstatus = 0;
    // A killed child is collected too, so no zombie remains.
    waitpid(pid, &wstatus, 0);
    // -1 covers a timeout, a jam and death by signal; otherwise this is the program's own exit
    // code.
    out.status = !killed && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return out;
}

}  // namespace

fs::path emulatorDir() {
    return KORVEL_EMULATOR_DIR;
}

bool haveEmulator() {
    return executable(emulatorDir() / "atari800") && executable(emulatorDir() / "dos-run") &&
           onPath("python3");
}

EmulatorRun bootDisk(const fs::path& image, const fs::path& hostDir, int seconds) {
    const fs::path dir = emulatorDir();
    return run(
        {(dir / "atari800").string(), "-config", (dir / "atari800.cfg").string(), "-xl", "-xl-rev",
         "altirra", "-nobasic", "-turbo", "-hreadwrite", "-H1", hostDir.string(), image.string()},
        seconds);
}

EmulatorRun dosRun(const fs::path& image, const std::vector<std::string>& commands,
                   const fs::path& outDir, int seconds) {
    fs::create_directories(outDir);
    const fs::path list = outDir.parent_path() / (outDir.filename().string() + ".cmd");
    {
        // The inner scope closes the list, flushing it to disk before dos-run starts.
        std::ofstream f(list);
        for (const std::string& c : commands) f << c << "\n";
    }
    // The outer limit is ten seconds longer, so dos-run's own timeout can expire first: 120 is
    // passed on, and the kill comes at 130.
    return run({(emulatorDir() / "dos-run").string(), image.string(), list.string(),
                outDir.string(), "--timeout", std::to_string(seconds)},
               seconds + 10);
}

EmulatorRun writeDosFiles(const fs::path& dosImage, const fs::path& target, const fs::path& outDir,
                          int seconds) {
    fs::create_directories(outDir);
    const fs::path dir = emulatorDir();
    fs::copy_file(dir / "dostest.xex", outDir / "DOSTEST.XEX",
                  fs::copy_options::overwrite_existing);
    // The temporary stream closes at the end of the statement, so the command is on disk before
    // the emulator starts.
    std::ofstream(outDir / "CMD.TXT") << "W D2:DOS.SYS\n";
    const fs::path input = outDir / "stdin.txt";
    // Atari BASIC reads its lines from the emulator's input: load and run dostest through H:.
    std::ofstream(input) << "XIO 40,#5,4,0,\"H1:DOSTEST.XEX\"\n";
    // The order of the images matters: the second one is drive D2:, where the W command writes
    // DOS.SYS.
    return run({(dir / "atari800").string(), "-config", (dir / "atari800.cfg").string(), "-xl",
                "-xl-rev", "altirra", "-basic", "-basic-rev", "altirra", "-turbo", "-hreadwrite",
                "-H1", outDir.string(), "-H6", outDir.string(), dosImage.string(), target.string()},
               seconds, input.string());
}

std::vector<std::string> atariLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : slurp(file)) {
        // 0x9B ends an Atari text line. Where char is signed it reads as -101, hence the cast
        // before comparing.
        if (static_cast<unsigned char>(c) == 0x9B) {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Keeps a last line that lacks its end mark; an empty file gives no lines at all.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace korvel::test

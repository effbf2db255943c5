#pragma once
// Runs korvel-cli as a child process with a time limit: a run that has not ended when the limit
// is up is killed, so a hang fails the test instead of stalling it.
#include <chrono>
#include <string>
#include <vector>

namespace korvel::test {

struct TimedRun {
    int status = -1;        // exit status; 128 + signal number when it died of a signal
    bool timedOut = false;  // killed after the limit
    std::string out;
    std::string err;
};

// korvel-cli with `args` (without the program name), started in folder `cwd`.
TimedRun runCliTimed(const std::vector<std::string>& args, const std::string& cwd,
                     std::chrono::milliseconds limit);

// True when a sanitizer (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) reported
// something in `err`; such a report may come with any exit status.
bool sanitizerReport(const std::string& err);

}  // namespace korvel::test

#pragma once
// Runs korvel-cli as a child process with a time limit: a run that has not ended when the limit
// is up is killed, so a hang fails the test instead of stalling it. The limit counts the
// child's processor time, which a looping run spends at once while a healthy run under a
// sanitizer needs a fraction of it, however busy the machine; a run that waits without
// working is stopped after ten times the limit in wall time.
#include <chrono>
#include <string>
#include <vector>

namespace korvel::test {

struct TimedRun {
    int status = -1;        // exit status; 128 + signal number when it died of a signal
    bool timedOut = false;  // killed after the limit (processor or wall time)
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

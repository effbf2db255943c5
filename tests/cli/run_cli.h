#pragma once
// Runs the built korvel-cli as a child process and collects its exit status and output.
#include <string>
#include <vector>

namespace korvel::test {

struct CliRun {
    int status = -1;  // exit status; 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

struct CliEnv {
    std::string cwd;     // working folder of the child ("" = inherited)
    std::string tmpdir;  // TMPDIR of the child ("" = inherited)
};

// korvel-cli with `args` (without the program name); output captured through files. `extra`:
// NAME=VALUE variables of the child, in place of inherited ones of the same name.
CliRun runCli(const std::vector<std::string>& args, const CliEnv& env = {},
              const std::vector<std::string>& extra = {});

}  // namespace korvel::test

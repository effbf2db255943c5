#pragma once
// The boot sectors as the OS loads them, for get --boot and disasm --boot: the bytes of sectors
// 1..N (128 each) at the boot header's load address.
#include <string>

#include "cli/cli_session.h"

namespace korvel::cli::inline commands {

// get --boot: the bytes the OS loads at boot into `output` ("" or "-" for stdout).
int runBootGet(CliSession& session, const std::string& image, const std::string& output);
// disasm --boot: those bytes disassembled at the load address; with `source`, as ca65 source
// (`symbols` naming registers and OS variables).
int runBootDisasm(CliSession& session, const std::string& image, bool source, bool symbols);

}  // namespace korvel::cli::inline commands

#pragma once
// PC files that would land on one Atari name: put and build take the Atari name from the PC
// name ("a.txt", "A.TXT" and "a~2.txt" all give A.TXT), so several of them would replace each
// other or stop the change half way.
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace korvel::cli::inline jobs {

// Names every group of `paths` (PC files or folders going into one Atari directory) whose file
// names give the same Atari name, before anything is written; false when there is one. Names
// no Atari name comes from are left to the caller's own refusal.
bool atariNamesDistinct(CliSession& session, const std::vector<std::string>& paths);

}  // namespace korvel::cli::inline jobs

#pragma once
// korvel-cli check --repair: the fixes that need no guessing, each printed, the rest reported and
// left alone; the image written like every change (checked in memory, replaced safely).
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/jobs/image_change.h"
#include "disk/dos2/disk_check.h"

namespace korvel::cli::inline jobs {

// One line of the check's report in the session's language (the finding's own words where the
// tables have none).
std::string findingLine(const CliSession& session, const disk::Finding& finding);

// Adds --repair, -o, --backup and --dos to the check command (its --json is shared).
void addRepairOptions(CLI::App& cmd, bool& repair, ChangeOptions& o);
// Repairs the one image in `images` (a usage error for more, or with --recursive); exit status
// 0 when the disk is healthy afterwards, 1 when damage remains or nothing could be written.
int runRepair(CliSession& session, const std::vector<std::string>& images,
              const std::vector<std::string>& folders, ChangeOptions o);

}  // namespace korvel::cli::inline jobs

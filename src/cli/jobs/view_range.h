#pragma once
// The --start and --segment values of hex and disasm against the file they look at: a load
// file takes a hex address inside one of its segments (or 0 for the default) and a segment
// number 1..count, any other file a decimal byte number 0..last byte. A value outside that is a
// usage error, like a mistyped option.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "viewers/generator_context.h"

namespace korvel::cli::inline jobs {

// Throws CLI::ValidationError naming the option, the value and the valid range when `start`
// or `segment` lies outside the file opened in `ctx` (APUFFER[0..I_MAX], BINFILE set).
void checkViewRange(CliSession& session, viewers::GenContext& ctx, const std::string& start,
                    std::optional<int32_t> segment);

}  // namespace korvel::cli::inline jobs

#pragma once
// The kind of a file's content (viewers/file_kind.h) as korvel-cli shows it: a short phrase for
// "ls --long" in the chosen language, and an object for the JSON of ls.
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_session.h"
#include "viewers/file_kind.h"

namespace korvel::cli::inline output {

// "binary load file, 3 segments, $2000-$3FFF, INIT, RUN $2000"; "(70%)" follows a reading
// that is not certain.
std::string kindText(const CliSession& session, const viewers::KindFacts& k);
// {"kind": "binary_load", ..., "confidence": 1.0}
nlohmann::ordered_json kindJson(const viewers::KindFacts& k);

}  // namespace korvel::cli::inline output
